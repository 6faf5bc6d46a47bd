#!/usr/bin/env bash
# The SDL layers for the console's processor: unpacks Debian's mipsel packages of SDL 1.2,
# SDL_image, FreeType, HarfBuzz, libpng and X11 (and what they need) into build-mips-sdl/root, without
# installing them (apt cannot install that multiarch set beside every amd64 version this machine
# has), builds the plug-in module and bench_screenWork there against them (GoogleTest for the
# target from scripts/test.d/mips.sh), checks the module (no thread-local storage, every undefined
# symbol defined by a library it needs), and counts the instructions of a scenario of
# bench_screenWork with bench/mipsInstructions.sh.
#   bash bench/mipsScreens.sh [redraw|message|idle [REPETITIONS]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
folder=$root/build-mips-sdl
sysroot=$folder/root
triple=mipsel-linux-gnu

if [ ! -f "$sysroot/usr/lib/$triple/pkgconfig/sdl.pc" ] || [ ! -f "$sysroot/usr/lib/$triple/pkgconfig/harfbuzz.pc" ]; then
  mkdir -p "$folder/debs" "$sysroot"
  dpkg --print-foreign-architectures | grep -qx mipsel || { dpkg --add-architecture mipsel; apt-get update -q >/dev/null; }
  packages=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
    --no-enhances libsdl1.2-dev:mipsel libsdl-image1.2-dev:mipsel libfreetype-dev:mipsel libharfbuzz-dev:mipsel \
    libpng-dev:mipsel libx11-dev:mipsel | grep -E '^[a-z0-9].*:mipsel$' | sort -u |
    grep -vE '^(libllvm|libz3|libgl1-mesa-dri|mesa-|libglapi|libdrm-|libgbm|libvulkan|libsensors|libelf|libedit|libxml2)')
  (cd "$folder/debs" && apt-get download $packages x11proto-dev >/dev/null)
  for deb in "$folder"/debs/*.deb; do
    # The cross compiler brings the target's C and C++ libraries itself.
    case $(basename "$deb") in libc6_* | libc6-dev_* | libgcc-s1_* | libstdc++6_* | linux-libc-dev_* | libcrypt*) continue ;; esac
    dpkg -x "$deb" "$sysroot"
  done
  # Links that point at the root of the target's system point into the unpacked folder instead.
  find "$sysroot" -type l -lname '/*' | while read -r link; do ln -sfn "$sysroot$(readlink "$link")" "$link"; done
fi

libraries=$sysroot/usr/lib/$triple:$sysroot/lib/$triple:$sysroot/usr/lib/$triple/pulseaudio
cat > "$folder/toolchain.cmake" <<TOOLCHAIN
include($root/cmake/mipsel-linux-gnu.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH $sysroot)
set(ENV{PKG_CONFIG_LIBDIR} $sysroot/usr/lib/$triple/pkgconfig:$sysroot/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} $sysroot)
set(linkPath "-L$sysroot/usr/lib/$triple -L$sysroot/lib/$triple -Wl,-rpath-link=$libraries")
set(CMAKE_EXE_LINKER_FLAGS_INIT \${linkPath})
set(CMAKE_SHARED_LINKER_FLAGS_INIT \${linkPath})
set(CMAKE_MODULE_LINKER_FLAGS_INIT \${linkPath})
set(CMAKE_CROSSCOMPILING_EMULATOR env LD_LIBRARY_PATH=$folder/tree/lib:$libraries qemu-mipsel -L /usr/$triple)
TOOLCHAIN
gtest=$root/build-mips-gtest/prefix/lib/cmake/GTest
[ -d "$gtest" ] || { echo "mipsScreens: run scripts/test.d/mips.sh first (GoogleTest for the target)" >&2; exit 1; }
[ -f "$folder/tree/build.ninja" ] ||
  cmake -S "$root" -B "$folder/tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$folder/toolchain.cmake" -DGTest_DIR="$gtest" >/dev/null
cmake --build "$folder/tree" --target APP_wembo bench_screenWork -- -j"$(nproc)" >/dev/null

module=$folder/tree/run/APP_wembo/APP_wembo.so
if $triple-readelf -lW "$module" | grep -q ' TLS '; then echo "mipsScreens: the module has a TLS segment" >&2; exit 1; fi
defined=$(mktemp)
for needed in $($triple-readelf -dW "$module" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  for dir in "$folder/tree/lib" /usr/$triple/lib ${libraries//:/ }; do
    if [ -e "$dir/$needed" ]; then $triple-nm -D --defined-only "$dir/$needed" | awk '{print $3}' | sed 's/@.*//' >>"$defined"; break; fi
  done
done
missing=$($triple-nm -D --undefined-only "$module" | awk '$1 == "U" {print $2}' | sed 's/@.*//' | sort -u |
  comm -23 - <(sort -u "$defined"))
rm -f "$defined"
if [ -n "$missing" ]; then echo "mipsScreens: undefined in the module: $missing" >&2; exit 1; fi
echo "module: no TLS segment; every undefined symbol is defined by a library it needs"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy bash bench/mipsInstructions.sh --libraries "$folder/tree/lib:$libraries" \
  --between workMark --top 12 "$folder/tree/bin/bench_screenWork" "${1:-redraw}" "${2:-2}"
