#!/usr/bin/env bash
# The layers without SDL (WEMBO_CORE_ONLY) built for the console's processor, 32-bit little-endian
# MIPS, with Debian's cross compiler, and their tests run under qemu-user: installs both (as
# scripts/setup.sh does), builds GoogleTest for the target from Debian's source package once
# (build-mips-gtest), unpacks Debian's mbedTLS for the target once (build-mips-mbedtls: the
# package libmbedtls-dev:mipsel fetched with apt-get download and unpacked there, not installed;
# apt is told of the mipsel architecture first where it does not know it), builds the tree
# build-mips and runs its tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
bash scripts/setup.sh g++-mipsel-linux-gnu qemu-user googletest

toolchain=$root/cmake/mipsel-linux-gnu.cmake
gtest=$root/build-mips-gtest
if [ ! -f "$gtest/prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "mips: GoogleTest for the target, from /usr/src/googletest"
  cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/prefix" >/dev/null
  cmake --build "$gtest/build" -- -j"$(nproc)" >/dev/null
  cmake --install "$gtest/build" >/dev/null
fi

mbedtls=$root/build-mips-mbedtls
targetLibs=$mbedtls/usr/lib/mipsel-linux-gnu
if [ ! -f "$targetLibs/libmbedtls.a" ]; then
  echo "mips: mbedTLS for the target, from Debian's libmbedtls-dev:mipsel"
  rm -rf "$mbedtls"
  mkdir -p "$mbedtls/deb"
  # apt-get download needs only Debian's package lists for mipsel, which apt has when the
  # architecture is known; on a machine that does not know it yet, it is added (dpkg then knows of
  # mipsel packages, but none is installed) and the lists are fetched again.
  if ! (cd "$mbedtls/deb" && apt-get download libmbedtls-dev:mipsel >/dev/null 2>&1); then
    SUDO=
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    echo "mips: adding the mipsel architecture to apt's lists" >&2
    $SUDO dpkg --add-architecture mipsel
    $SUDO apt-get update -qq >/dev/null
    (cd "$mbedtls/deb" && apt-get download libmbedtls-dev:mipsel >/dev/null)
  fi
  dpkg-deb -x "$mbedtls"/deb/libmbedtls-dev_*_mipsel.deb "$mbedtls"
fi

bash scripts/build.sh build-mips -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DWEMBO_CORE_ONLY=ON \
  -DGTest_DIR="$gtest/prefix/lib/cmake/GTest" -DMBEDTLS_INCLUDE_DIR="$mbedtls/usr/include" \
  -DMBEDTLS_TLS_LIBRARY="$targetLibs/libmbedtls.a" -DMBEDTLS_X509_LIBRARY="$targetLibs/libmbedx509.a" \
  -DMBEDTLS_CRYPTO_LIBRARY="$targetLibs/libmbedcrypto.a"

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
