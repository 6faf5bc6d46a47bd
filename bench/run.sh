#!/usr/bin/env bash
# The side-by-side benchmark: sets up, builds the bench tree "build-bench" as the run command
# builds the program (RelWithDebInfo, no tests), then runs bench/sideBySide.py against irssi,
# WeeChat and this client and prints the table. Options are passed on to sideBySide.py.
#   bash bench/run.sh                     # the full run (several minutes)
#   bash bench/run.sh --smoke [options]   # a few hundred messages, this client only, normal tree
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
if [ "${1:-}" = "--smoke" ]; then
  shift
  # A check that the benchmark works, not a measure: the normal build tree (the test command's).
  bash scripts/build.sh build
  exec python3 bench/sideBySide.py --tree build --clients wembo --messages 200,400 --idle 1 --settle 0.5 \
    --probes 5 --address free "$@"
fi
bash bench/setup.sh
bash scripts/build.sh build-bench -DWEMBO_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec python3 bench/sideBySide.py --tree build-bench "$@"
