# The cross build for the console's processor, 32-bit little-endian MIPS, with Debian's cross
# compiler (g++-mipsel-linux-gnu). Programs of the build (the tests, their discovery) run on the
# build machine under qemu-user, with the target's C and C++ libraries from Debian's cross packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips)
set(CMAKE_C_COMPILER mipsel-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER mipsel-linux-gnu-g++)

set(WEMBO_TARGET_ROOT /usr/mipsel-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${WEMBO_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mipsel -L ${WEMBO_TARGET_ROOT})

