#!/usr/bin/env bash
# Sets up, builds the demo tree "build-run" (no tests; its first run registers on 127.0.0.1),
# starts a local BitlBee gateway on 127.0.0.1:6667 for the run (or uses the one that already
# listens there) and runs the program in the desktop host.
# With a display: the program's window; the first run registers a nick on the local gateway with
# the on-screen keyboard and writes build-run/run/APP_wembo/bitlbee.cfg, later runs log in with it;
# the trace goes to build-run/trace.txt.
# Without a display: the headless demo, scripts/demo.script, in a fresh copy of the plug-in
# folder; it registers, reaches the contacts, asks the gateway for help, opens the menu, quits,
# and leaves its screenshots and trace in build-run/demo.
# Host options are passed on: scripts/run.sh --help
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build-run -DWEMBO_TESTS=OFF -DWEMBO_DEFAULT_GATEWAY=127.0.0.1

tree=$root/build-run
gateway=$tree/gateway
address=127.0.0.1
port=6667
demoNick=demo

listening() { (exec 3<>"/dev/tcp/$address/$port") 2>/dev/null; }

ownGateway=""
stopGateway() {
  [ -n "$ownGateway" ] || return 0
  kill -TERM "$ownGateway" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$ownGateway" 2>/dev/null || break; sleep 0.1; done
  rm -f "$gateway/bitlbee.pid"
  echo "run: local gateway stopped" >&2
}
trap stopGateway EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if listening; then
  echo "run: something already listens on $address:$port; using it as the gateway" >&2
else
  bitlbee=$(command -v bitlbee || echo /usr/sbin/bitlbee)
  mkdir -p "$gateway/state"
  # A gateway of our own: loopback only, open registration, accounts kept under the build tree.
  cat > "$gateway/bitlbee.conf" <<EOF
[settings]
RunMode = Daemon
DaemonInterface = $address
DaemonPort = $port
AuthMode = Open
ConfigDir = $gateway/state
[defaults]
EOF
  rm -f "$gateway/bitlbee.pid"
  "$bitlbee" -c "$gateway/bitlbee.conf" -D -i "$address" -p "$port" -P "$gateway/bitlbee.pid" \
    > "$gateway/bitlbee.log" 2>&1
  for _ in $(seq 50); do [ -s "$gateway/bitlbee.pid" ] && listening && break; sleep 0.1; done
  if ! [ -s "$gateway/bitlbee.pid" ] || ! listening; then
    echo "run: the local gateway did not start; see $gateway/bitlbee.log" >&2
    exit 1
  fi
  ownGateway=$(cat "$gateway/bitlbee.pid")
  echo "run: local gateway (BitlBee) on $address:$port, accounts in $gateway/state" >&2
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ]; then
  # The trace (a line per event) goes to a file; the terminal keeps the host's own messages.
  for option in "$@"; do
    case $option in --help | -h) cd "$tree/run" && exec ../bin/wembo-host "$@" ;; esac
  done
  trace=$tree/trace.txt
  echo "run: the program's trace goes to $trace" >&2
  cd "$tree/run"
  status=0
  ../bin/wembo-host "$@" > "$trace" || status=$?
  echo "run: the program ended with status $status; its trace is in $trace" >&2
  exit "$status"
fi

echo "run: no display; running the headless demo (scripts/demo.script)" >&2
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
demo=$tree/demo
work=$(mktemp -d "${TMPDIR:-/tmp}/wembo-demo.XXXXXX")
trap 'rm -rf "$work"; stopGateway' EXIT
# A first run: a fresh plug-in folder without a login file, and a nick the gateway does not know yet.
cp -r "$tree/run/APP_wembo" "$work/APP_wembo"
rm -f "$work/APP_wembo/bitlbee.cfg" "$work/APP_wembo/bitlbee.cfg.new" "$work/APP_wembo/wembo.cfg"
if [ -n "$ownGateway" ]; then
  rm -f "$gateway/state/$demoNick.xml"
else
  echo "run: if that gateway already knows the nick \"$demoNick\", the demo's registration is refused" >&2
fi
rm -rf "$demo"
mkdir -p "$demo"
status=0
(cd "$work" && "$tree/bin/wembo-host" --plugin-folder "$work/APP_wembo" --controller-script "$root/scripts/demo.script" \
  --screenshot-folder "$demo" --quit-after 60 "$@") > "$demo/trace.txt" || status=$?
grep -E '^(No accounts file|STATUS:|Bitlbee account created|Failed to create|Could not reach|Logged into Bitlbee)' \
  "$demo/trace.txt" | sed 's/^/run: trace: /' >&2 || true
echo "run: the demo ended with status $status; screenshots and the trace are in $demo:" >&2
(cd "$demo" && ls -1 -- *.png 2>/dev/null | sed 's/^/run:   /' >&2) || true
exit "$status"
