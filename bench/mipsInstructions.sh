#!/usr/bin/env bash
# Counts the MIPS instructions a program of the cross build (build-mips, scripts/test.d/mips.sh)
# runs under qemu-mipsel: one instruction per translated block and every executed block logged,
# so each log line is one instruction. Slow (about a microsecond an instruction); for scenarios of
# up to some hundred million instructions.
#   bash bench/mipsInstructions.sh build-mips/bin/bench_roster 10000
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [ARGUMENTS...]" >&2; exit 2; }
# The program's own output stays on standard output; the count follows it.
exec 3>&1
count=$(qemu-mipsel -L /usr/mipsel-linux-gnu -singlestep -d exec,nochain -D /dev/stderr "$@" 2>&1 1>&3 |
  grep -c '^Trace')
echo "instructions $count"
