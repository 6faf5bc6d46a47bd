#!/usr/bin/env bash
# Runs the README's run command headless (scripts/run.sh: the demo tree, the local gateway on
# 127.0.0.1:6667 and scripts/demo.script) and checks that the demo registered on the gateway,
# logged in, took its six screenshots, ended cleanly and stopped the gateway it started.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
demo=$root/build-run/demo
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fail() { echo "demo: $*" >&2; cat "$log" >&2; exit 1; }

env -u DISPLAY -u SDL_VIDEODRIVER bash "$root/scripts/run.sh" > "$log" 2>&1 || fail "scripts/run.sh ended with status $?"
for line in "STATUS:1" "Bitlbee account created! :)" "Logged into Bitlbee!"; do
  grep -qxF "$line" "$demo/trace.txt" || fail "the trace lacks \"$line\""
done
grep -qF "wembo-host: application finished (2)" "$log" || fail "the application did not finish through the menu"
shots=$(find "$demo" -name '*.png' | wc -l)
[ "$shots" -eq 6 ] || fail "$shots screenshots instead of 6"
if grep -q "local gateway (BitlBee) on" "$log"; then
  grep -q "local gateway stopped" "$log" || fail "the local gateway was not stopped"
  [ ! -e "$root/build-run/gateway/bitlbee.pid" ] || fail "the gateway's pid file is left behind"
fi
echo "demo: registered, logged in, $shots screenshots in $demo"
