#!/usr/bin/env bash
# Makes each PATH an empty regular file that only its owner can read or write (mode 0600): an
# existing file keeps no other mode, and a link in its place is removed, never written through.
#   bash scripts/privateFile.sh PATH...
set -euo pipefail
umask 077
for path in "$@"; do
  rm -f -- "$path"
  # noclobber: the file is created anew (O_EXCL), so nothing put there meanwhile is followed.
  (set -o noclobber; : > "$path")
  chmod 600 -- "$path"
done
