#!/usr/bin/env bash
# The live demo: sets up, builds the demo tree "build-run" (no tests; its first run registers on
# ircs://127.0.0.1), starts a real gateway stack on loopback (demo/stack.sh: Prosody, the demo
# contacts alice, bob and echo, BitlBee behind a TLS front whose demo authority goes into the
# plug-in folder's own roots, the demo user's gateway account with its XMPP account) and runs
# the program in the desktop host, logged in as the demo user from a plug-in folder of the demo's
# own (build-run/demo/APP_wembo). The stack stops when the program ends.
# With a display: the program's window (its trace goes to build-run/trace.txt). Without one: the
# headless tour, demo/tour.script, whose screenshots and trace go to build-run/demo/tour.
#   bash scripts/run.sh [--first-run] [host options...]
#   --first-run: no account set up; the program starts without a login file and shows the
#   registration form on the local gateway (headless: demo/first-run.script, into
#   build-run/demo/first-run).
# Other options are passed on to the host: scripts/run.sh --help
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

usage() {
  cat <<'TEXT'
Usage: bash scripts/run.sh [--first-run] [host options...]
  --first-run   no account set up: the program starts without a login file and shows the
                registration form on the local gateway
  --help        this text, then the host's options
Other options are passed on to the host (wembo-host). The host's options:
TEXT
}

firstRun=""
if [ "${1:-}" = "--first-run" ]; then
  firstRun=1
  shift
fi

bash scripts/setup.sh
bash scripts/build.sh build-run -DWEMBO_TESTS=OFF -DWEMBO_DEFAULT_GATEWAY=ircs://127.0.0.1
for argument in "$@"; do
  [ "$argument" != --help ] || { usage; exec "$root/build-run/bin/wembo-host" --help; }
done

tree=$root/build-run
demo=$tree/demo
say() { echo "run: $*" >&2; }
free() {
  local port
  for port in 6667 6697 5222; do ! (exec 3<>"/dev/tcp/$1/$port") 2>/dev/null || return 1; done
}

# The first run registers on the address built in; the demo takes the first free one of a few.
candidates=(127.0.0.1)
[ -n "$firstRun" ] || candidates+=(127.0.18.{1..9})
address=""
for candidate in "${candidates[@]}"; do
  if free "$candidate"; then address=$candidate; break; fi
done
if [ -z "$address" ]; then
  say "ports 6667, 6697 and 5222 are taken on ${candidates[*]}; stop what listens there and try again"
  exit 1
fi

# A plug-in folder of the demo's own, made afresh: links to the built module, font, images and word file,
# the demo's login file and the keyboard the user chose in an earlier run. The build's own folder
# (build-run/run/APP_wembo) and any login file the user keeps there are left alone.
mode=tour
[ -z "$firstRun" ] || mode=first-run
runFolder=$demo/live
[ -z "$firstRun" ] || runFolder=$demo/fresh
plugin=$runFolder/APP_wembo
bash scripts/demoPluginFolder.sh "$tree" "$runFolder"
# The demo authority, made afresh by the stack, is the plug-in folder's own root.
stackOptions=(--folder "$demo/stack" --address "$address" --roots "$plugin/ca-extra.crt")
if [ -n "$firstRun" ]; then
  stackOptions+=(--no-account)
else
  stackOptions+=(--login-file "$plugin/bitlbee.cfg")
fi
host=("$tree/bin/wembo-host" --plugin-folder "$plugin")

if [ -n "${DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ]; then
  # The trace (a line per event) goes to a file; the terminal keeps the host's and the stack's messages.
  trace=$tree/trace.txt
  shotFolder=$tree/screenshots
  mkdir -p "$shotFolder"
  bash scripts/privateFile.sh "$trace"
  say "the program's trace goes to $trace; F12 writes screenshots to $shotFolder"
  status=0
  bash demo/stack.sh "${stackOptions[@]}" -- "${host[@]}" --screenshot-folder "$shotFolder" "$@" > "$trace" ||
    status=$?
  say "the program ended with status $status; its trace is in $trace"
  exit "$status"
fi

script=$root/demo/tour.script
[ -z "$firstRun" ] || script=$root/demo/first-run.script
shots=$demo/$mode
rm -rf "$shots"
mkdir -p "$shots"
bash scripts/privateFile.sh "$shots/trace.txt"
say "no display; running the headless $mode ($script)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
bash demo/stack.sh "${stackOptions[@]}" -- "${host[@]}" --controller-script "$script" --screenshot-folder "$shots" \
  --quit-after 120 "$@" > "$shots/trace.txt" || status=$?
grep -E '^(Gateway |The link is encrypted)|Secured' "$shots/trace.txt" | sed 's/^/run: trace: /' >&2 || true
if [ -z "$firstRun" ]; then
  say "what the contacts received (contact, sender, text):"
  sed 's/^/run:   /' "$demo/stack/received.log" >&2 || true
else
  grep -E '^(No accounts file|STATUS:|Bitlbee account created|Failed to create|Could not reach|Logged into Bitlbee)' \
    "$shots/trace.txt" | sed 's/^/run: trace: /' >&2 || true
fi
say "the $mode ended with status $status; screenshots and the trace are in $shots:"
(cd "$shots" && ls -1 -- *.png 2>/dev/null | sed 's/^/run:   /' >&2) || true
exit "$status"
