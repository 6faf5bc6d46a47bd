#!/usr/bin/env bash
# The demo's gateway stack around one command: starts, on one loopback address, an XMPP server
# (Prosody, port 5222) with the demo user and three contacts, the contacts program
# (demo/contacts.py), a BitlBee gateway (port 6667) with a TLS front (stunnel, port 6697, its
# certificate signed by an authority made for the demo on the fly: demo/tlsFront.sh), sets up the
# demo user's gateway account with its XMPP account through the gateway's own commands
# (demo/provision.py) and writes a login file for it that reaches the gateway over TLS; then runs
# the command, and stops every process it started, by PID, however it ends.
#
#   bash demo/stack.sh --folder DIR --address 127.x.y.z [options] -- command [arguments...]
#     --folder DIR        where configurations, state and logs go (emptied first)
#     --address ADDR      the loopback address to listen on
#     --login-file PATH   write the demo user's login file there (never over an existing file)
#     --roots PATH        write the demo authority's certificate there (the client's own roots)
#     --no-account        no gateway account: for the first-run registration
#     --roam-seconds N    how long bob stays available, then away (default 20)
# The contacts' received log is DIR/received.log. Status: the command's, or 1 when the stack
# could not be started.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

folder="" address="" loginPath="" rootsPath="" account=1 roamSeconds=20
while [ $# -gt 0 ]; do
  case "$1" in
    --folder) folder=$2; shift 2 ;;
    --address) address=$2; shift 2 ;;
    --login-file) loginPath=$2; shift 2 ;;
    --roots) rootsPath=$2; shift 2 ;;
    --no-account) account=""; shift ;;
    --roam-seconds) roamSeconds=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "stack: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -n "$folder" ] && [ -n "$address" ] && [ $# -gt 0 ] || { echo "stack: needs --folder, --address and a command" >&2; exit 2; }
case "$address" in 127.*) ;; *) echo "stack: $address is not a loopback address" >&2; exit 2 ;; esac

ircPort=6667
tlsPort=6697
xmppPort=5222
domain=localhost
nick=demo
gatewayPassword=wembo-demo
contactPassword=demo-contact
python=/usr/bin/python3  # Debian's, which has slixmpp (another python3 on PATH may not)
bitlbee=/usr/sbin/bitlbee
prosody=/usr/bin/prosody

say() { echo "stack: $*" >&2; }

# Processes started here, stopped in reverse order. Each also gets SIGKILL should this script be
# killed outright (setpriv --pdeathsig), so none outlives it.
pids=()
names=()
stopAll() {
  local i pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[$i]}
    kill -TERM "$pid" 2>/dev/null || continue
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      say "${names[$i]} (pid $pid) did not end; killing it"
      kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  done
  pids=()
  [ -z "${stackStarted:-}" ] || say "stopped"
}
trap stopAll EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

start() {  # start NAME LOG PROGRAM [ARGUMENTS...]; LOG "-": this script's own output
  local name=$1 log=$2
  shift 2
  if [ "$log" = - ]; then
    setpriv --pdeathsig KILL -- "$@" &
  else
    setpriv --pdeathsig KILL -- "$@" > "$log" 2>&1 < /dev/null &
  fi
  pids+=("$!")
  names+=("$name")
}

accepts() { (exec 3<>"/dev/tcp/$address/$1") 2>/dev/null; }

# waitFor WHAT CHECK...: up to 10 s for CHECK to succeed while the last process started runs.
waitFor() {
  local what=$1
  shift
  local last=${pids[${#pids[@]} - 1]}
  for _ in $(seq 100); do
    "$@" && return 0
    kill -0 "$last" 2>/dev/null || { say "$what ended early"; return 1; }
    sleep 0.1
  done
  say "$what did not come up within 10 s"
  return 1
}

fillIn() { sed -e "s|@FOLDER@|$2|g" -e "s|@ADDRESS@|$address|g" -e "s|@PORT@|$3|g" "$here/$1"; }

for port in $ircPort $tlsPort $xmppPort; do
  if accepts "$port"; then say "$address:$port is taken"; exit 1; fi
done
for program in "$bitlbee" "$prosody" setpriv openssl /usr/bin/stunnel4; do
  command -v "$program" >/dev/null || { say "$program is missing; run scripts/setup.sh"; exit 1; }
done
"$python" -c 'import slixmpp' 2>/dev/null || { say "$python cannot import slixmpp; run scripts/setup.sh"; exit 1; }
if [ -n "$loginPath" ] && [ -e "$loginPath" ]; then say "$loginPath exists; not writing over it"; exit 1; fi

rm -rf "$folder"
xmpp=$folder/prosody
gateway=$folder/bitlbee
data=$xmpp/data/$domain
mkdir -p "$xmpp/certs" "$data/accounts" "$data/roster" "$gateway/users"
fillIn prosody.cfg.lua "$xmpp" $xmppPort > "$xmpp/prosody.cfg.lua"
fillIn bitlbee.conf "$gateway" $ircPort > "$gateway/bitlbee.conf"
echo "The wembo demo's gateway." > "$gateway/motd.txt"

# The XMPP server's users, each contact on the demo user's roster and the other way round.
xmppPassword() { printf 'return {\n\t["password"] = "%s";\n};\n' "$2" > "$data/accounts/$1.dat"; }
rosterOf() {
  local user=$1
  shift
  {
    printf 'return {\n\t[false] = { ["version"] = 1; ["pending"] = {}; };\n'
    for other in "$@"; do printf '\t["%s@%s"] = { ["subscription"] = "both"; ["groups"] = {}; };\n' "$other" "$domain"; done
    printf '};\n'
  } > "$data/roster/$user.dat"
}
contacts=(alice bob echo)
xmppPassword "$nick" "$gatewayPassword"
rosterOf "$nick" "${contacts[@]}"
for c in "${contacts[@]}"; do
  xmppPassword "$c" "$contactPassword"
  rosterOf "$c" "$nick"
done

stackStarted=1
start "the XMPP server" "$xmpp/stdout.log" "$prosody" --config "$xmpp/prosody.cfg.lua" -F
waitFor "the XMPP server" accepts $xmppPort

: > "$folder/received.log"
start "the contacts" "$folder/contacts.log" "$python" "$here/contacts.py" --address "$address" --port $xmppPort \
  --domain $domain --password "$contactPassword" --user "$nick@$domain" --received "$folder/received.log" \
  --ready "$folder/contacts.ready" --roam-seconds "$roamSeconds"
waitFor "the contacts" test -s "$folder/contacts.ready"

start "the gateway" "$gateway/stdout.log" "$bitlbee" -c "$gateway/bitlbee.conf" -D -n -P "$gateway/bitlbee.pid"
waitFor "the gateway" accepts $ircPort
frontOptions=(--folder "$folder/tls" --address "$address" --accept $tlsPort --connect $ircPort)
[ -z "$rootsPath" ] || frontOptions+=(--roots "$rootsPath")
start "the TLS front" "$folder/tls.log" bash "$here/tlsFront.sh" "${frontOptions[@]}"
waitFor "the TLS front" accepts $tlsPort
say "XMPP server, contacts (${contacts[*]}) and gateway on $address (TLS on $tlsPort); logs in $folder"

if [ -n "$account" ]; then
  if ! "$python" "$here/provision.py" --address "$address" --port $ircPort --nick $nick --password "$gatewayPassword" \
      --xmpp-user "$nick@$domain" --xmpp-password "$gatewayPassword" --xmpp-server "$address" \
      --xmpp-port $xmppPort > "$folder/provision.log"; then
    say "the demo user's gateway account could not be set up; see $folder/provision.log"
    exit 1
  fi
  say "gateway account \"$nick\" with the XMPP account $nick@$domain set up"
  if [ -n "$loginPath" ]; then
    (umask 077 && printf '%s\n%s\n%s\n' "ircs://$address:$tlsPort" "$nick" "$gatewayPassword" > "$loginPath")
    say "login file written: $loginPath"
  fi
fi

# The command runs in the background so that a signal reaches the trap at once (bash waits for a
# foreground command before it runs a trap); once it has ended and been reaped it is no longer
# ours to stop.
start "$1" - "$@"
status=0
wait "${pids[-1]}" || status=$?
unset 'pids[-1]' 'names[-1]'
exit "$status"
