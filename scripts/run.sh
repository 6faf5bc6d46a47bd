#!/usr/bin/env bash
# Sets up, builds the normal tree "build" and runs the program in the desktop host from build/run.
# Without a display it runs headless (SDL's dummy video driver). Host options are passed on:
# scripts/run.sh --help
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "run: no display; running headless" >&2
  export SDL_VIDEODRIVER=dummy
fi
cd build/run
exec ../bin/wembo-host "$@"
