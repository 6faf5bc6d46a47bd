#!/usr/bin/env bash
# Installs what the side-by-side benchmark needs besides the project's own packages: the terminal
# IRC clients it compares with (irssi, WeeChat headless), the terminal multiplexer irssi runs in,
# and Python for the fake gateway and the harness. Says nothing when everything is there.
set -euo pipefail
packages=(irssi weechat-headless tmux python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "bench setup: missing ${missing[*]}; install them as root" >&2; exit 1; }
  SUDO=sudo
fi
echo "bench setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
