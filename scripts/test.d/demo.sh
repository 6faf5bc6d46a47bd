#!/usr/bin/env bash
# Runs the README's run command headless, both ways: the live demo's tour (scripts/run.sh) and the
# first-run registration (scripts/run.sh --first-run). Checks that each ended cleanly through the
# menu, took its screenshots, that each logged in over verified TLS, that the contacts received
# exactly what the tour typed, that the first run registered and logged in, and that no process of
# the demo stack is left.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
demo=$root/build-run/demo
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fail() { echo "demo: $*" >&2; cat "$log" >&2; exit 1; }

# Nothing of the stack may outlive the run: no process whose command line names the demo's folder.
nothingLeft() {
  local left
  left=$(pgrep -a -f -- "$demo/" || true)
  [ -z "$left" ] || fail "processes of the demo are left: $left"
}

checkRun() {  # checkRun NAME SHOTS: the run's log, its status, its screenshots
  grep -qF "wembo-host: application finished (2)" "$log" || fail "$1: the application did not finish through the menu"
  grep -qxF "stack: stopped" "$log" || fail "$1: the stack was not stopped"
  local shots
  shots=$(find "$demo/$1" -name '*.png' | wc -l)
  [ "$shots" -eq "$2" ] || fail "$1: $shots screenshots instead of $2"
  grep -qxF "Logged into Bitlbee!" "$demo/$1/trace.txt" || fail "$1: the trace lacks \"Logged into Bitlbee!\""
  # Over the stack's TLS front, its certificate verified against the demo's authority.
  grep -qxF "serverCallback(1, Secured (verified certificate))" "$demo/$1/trace.txt" ||
    fail "$1: the trace lacks the verified TLS handshake"
  grep -qxF "The link is encrypted" "$demo/$1/trace.txt" || fail "$1: the trace lacks \"The link is encrypted\""
  nothingLeft
}

started=$(date +%s)
env -u DISPLAY -u SDL_VIDEODRIVER bash "$root/scripts/run.sh" > "$log" 2>&1 || fail "scripts/run.sh ended with status $?"
checkRun tour 6
cmp "$demo/stack/received.log" "$root/demo/tour.received" >&2 ||
  fail "the contacts received other bytes than demo/tour.received: $(cat "$demo/stack/received.log")"
tour=$(($(date +%s) - started))

started=$(date +%s)
env -u DISPLAY -u SDL_VIDEODRIVER bash "$root/scripts/run.sh" --first-run > "$log" 2>&1 ||
  fail "scripts/run.sh --first-run ended with status $?"
checkRun first-run 6
for line in "STATUS:1" "Bitlbee account created! :)"; do
  grep -qxF "$line" "$demo/first-run/trace.txt" || fail "first-run: the trace lacks \"$line\""
done
echo "demo: the tour ($tour s) and the first run ($(($(date +%s) - started)) s) ran; screenshots in $demo/tour and $demo/first-run"
