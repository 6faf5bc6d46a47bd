#!/usr/bin/env bash
# The typing benchmark: bash bench/typing.sh [PHRASE_FILE] (default bench/phrases.txt, one phrase a
# line). Builds bin/bench_typing in the tree build-typing (or the
# tree WEMBO_BENCH_TREE names, one configured with the tests), runs it in a fresh folder that holds only the
# shipped word file, and prints its figures; the last line is one JSON object.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
phrases=$(realpath "${1:-$root/bench/phrases.txt}")
tree=$(realpath -m "${WEMBO_BENCH_TREE:-$root/build-typing}")
bash "$root/scripts/setup.sh"
if [ ! -f "$tree/build.ninja" ]; then
  cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
nice -n 5 cmake --build "$tree" --target bench_typing >/dev/null
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$root/assets/words.dict" "$folder/words.dict"
cd "$folder"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$tree/bin/bench_typing" "$phrases"
