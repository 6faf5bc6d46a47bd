#!/usr/bin/env bash
# The layers without SDL (WEMBO_CORE_ONLY) built for the console's processor, 32-bit little-endian
# MIPS, with Debian's cross compiler, and their tests run under qemu-user: installs both (as
# scripts/setup.sh does), builds GoogleTest for the target from Debian's source package once
# (build-mips-gtest), adds Debian's mipsel architecture for the target's mbedTLS, builds the tree
# build-mips and runs its tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
# mbedTLS for the target comes from Debian's mipsel architecture (multiarch), added once.
if ! dpkg --print-foreign-architectures | grep -qx mipsel; then
  if [ "$(id -u)" -ne 0 ]; then sudo dpkg --add-architecture mipsel; else dpkg --add-architecture mipsel; fi
fi
bash scripts/setup.sh g++-mipsel-linux-gnu qemu-user googletest libmbedtls-dev:mipsel

toolchain=$root/cmake/mipsel-linux-gnu.cmake
gtest=$root/build-mips-gtest
if [ ! -f "$gtest/prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "mips: GoogleTest for the target, from /usr/src/googletest"
  cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/prefix" >/dev/null
  cmake --build "$gtest/build" -- -j"$(nproc)" >/dev/null
  cmake --install "$gtest/build" >/dev/null
fi

bash scripts/build.sh build-mips -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DWEMBO_CORE_ONLY=ON \
  -DGTest_DIR="$gtest/prefix/lib/cmake/GTest"

# 32-bit MIPS has no lock-free 64-bit atomics: a use of one leaves a call to libatomic, which
# neither the host program nor a console module links.
if mipsel-linux-gnu-nm -u build-mips/*/libwembo_*.a | grep -E '__atomic_|__sync_'; then
  echo "mips: the libraries above call libatomic" >&2
  exit 1
fi

# Left out: a death test in the "threadsafe" style starts the test program again with execv,
# which the build machine's kernel cannot run without qemu registered as the handler of MIPS
# programs (binfmt_misc, not available in every container).
ctest --test-dir build-mips --output-on-failure -j"$(nproc)" \
  -E '^kernel\.a_kernel_threads_heap_grows_by_whole_steps_not_page_by_page$'
