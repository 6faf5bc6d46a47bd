#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need; given package names,
# installs those instead (an extra check's own tools, such as a cross compiler).
# Idempotent: apt-get runs only when something is missing, and says nothing otherwise.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl1.2-dev libsdl-image1.2-dev libfreetype-dev libfribidi-dev libharfbuzz-dev libpng-dev libx11-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-color-emoji xfonts-efont-unicode python3-pil libraqm0 unicode-data
  bitlbee prosody python3-slixmpp
  libmbedtls-dev ca-certificates stunnel4 openssl
  xvfb
)
[ $# -gt 0 ] && packages=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "setup: missing packages (${missing[*]}) and not root; install them as root" >&2
    exit 1
  fi
else
  SUDO=
fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
# The gateway and XMPP server are only ever started by the tests and the demo, on loopback:
# keep the packages from starting system-wide daemons (which would take ports 6667 and 5222).
policy=/usr/sbin/policy-rc.d
added_policy=
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod +x "$policy"
  added_policy=1
fi
status=0
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || status=$?
[ -n "$added_policy" ] && $SUDO rm -f "$policy"
exit $status
