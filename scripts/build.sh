#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh <build-dir> [extra cmake options...]
# A tree is configured again whenever the options differ from those it was last configured with
# (options given once stay in the tree's cache until they are given again with another value).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
stamp="$dir/.wembo-build-options"
options=$(printf '%s\n' "${launcher[@]}" "$@")
if [ ! -f "$dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$options" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  printf '%s' "$options" >"$stamp"
fi
cmake --build "$dir" -- -j"$(nproc)"
