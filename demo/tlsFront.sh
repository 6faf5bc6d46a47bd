#!/usr/bin/env bash
# A TLS front for a plain gateway port, for the demo and the tests: makes a certificate authority
# of the demo's own on the fly (openssl; kept in DIR/ca and reused by later calls with the same
# DIR), a server certificate for a name, and runs Debian's stunnel4 in the foreground on
# ADDRESS:ACCEPT, handing the plain bytes to ADDRESS:CONNECT. Loopback addresses only.
#
#   bash demo/tlsFront.sh --folder DIR --address ADDR --accept PORT --connect PORT [options]
#     --name NAME   the name the certificate is issued for (default: the address)
#     --kind KIND   signed (by the demo authority; default), self-signed (a new key each time),
#                   expired (signed by the demo authority, expired in 2020)
#     --roots FILE  write the demo authority's certificate there (the client's own roots file)
#     --prepare     make the certificates and the configuration, then end without running stunnel
set -euo pipefail

folder="" address="" accept="" connect="" name="" kind=signed roots="" prepare=""
while [ $# -gt 0 ]; do
  case "$1" in
    --folder) folder=$2; shift 2 ;;
    --address) address=$2; shift 2 ;;
    --accept) accept=$2; shift 2 ;;
    --connect) connect=$2; shift 2 ;;
    --name) name=$2; shift 2 ;;
    --kind) kind=$2; shift 2 ;;
    --roots) roots=$2; shift 2 ;;
    --prepare) prepare=1; shift ;;
    *) echo "tlsFront: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -n "$folder" ] && [ -n "$address" ] && [ -n "$accept" ] && [ -n "$connect" ] ||
  { echo "tlsFront: needs --folder, --address, --accept and --connect" >&2; exit 2; }
case "$address" in 127.*) ;; *) echo "tlsFront: $address is not a loopback address" >&2; exit 2 ;; esac
case "$kind" in signed|self-signed|expired) ;; *) echo "tlsFront: unknown kind $kind" >&2; exit 2 ;; esac
[ -n "$name" ] || name=$address
stunnel=/usr/bin/stunnel4
command -v "$stunnel" >/dev/null || { echo "tlsFront: $stunnel is missing; run scripts/setup.sh" >&2; exit 1; }

ca=$folder/ca
mkdir -p "$ca"
# Elliptic-curve keys: made in milliseconds, and verified by every TLS library in use.
newKey() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1" 2>/dev/null; }
if [ ! -s "$ca/ca.crt" ]; then
  newKey "$ca/ca.key"
  openssl req -x509 -new -key "$ca/ca.key" -out "$ca/ca.crt" -days 30 -subj "/CN=wembo demo authority" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  : > "$ca/index.txt"
  echo 1000 > "$ca/serial"
  cat > "$ca/ca.cnf" <<CNF
[ca]
default_ca = demo
[demo]
database = $ca/index.txt
new_certs_dir = $ca
serial = $ca/serial
default_md = sha256
unique_subject = no
policy = anything
copy_extensions = none
[anything]
commonName = supplied
CNF
fi
[ -z "$roots" ] || cp "$ca/ca.crt" "$roots"

# The name in the subject and as a DNS name (and as an IP address when it is one), so that a
# client that compares only names and one that compares addresses both find it.
san="DNS:$name"
[[ "$name" =~ ^[0-9.]+$ ]] && san="$san,IP:$name"
front=$folder/front-$accept
mkdir -p "$front"
newKey "$front/server.key"
printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$san" > "$front/ext.cnf"
case "$kind" in
  self-signed)
    openssl req -x509 -new -key "$front/server.key" -out "$front/server.crt" -days 30 -subj "/CN=$name" \
      -addext "subjectAltName=$san" 2>/dev/null ;;
  signed|expired)
    openssl req -new -key "$front/server.key" -out "$front/server.csr" -subj "/CN=$name" 2>/dev/null
    dates=(-days 30)
    [ "$kind" = expired ] && dates=(-startdate 20200101000000Z -enddate 20200201000000Z)
    openssl ca -batch -config "$ca/ca.cnf" -keyfile "$ca/ca.key" -cert "$ca/ca.crt" -in "$front/server.csr" \
      -out "$front/server.crt" -notext -extfile "$front/ext.cnf" "${dates[@]}" 2>/dev/null ;;
esac
cat > "$front/stunnel.conf" <<CONF
foreground = yes
pid =
output = $front/stunnel.log
[gateway]
accept = $address:$accept
connect = $address:$connect
cert = $front/server.crt
key = $front/server.key
CONF
[ -z "$prepare" ] || exit 0
exec "$stunnel" "$front/stunnel.conf"
