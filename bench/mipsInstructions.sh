#!/usr/bin/env bash
# Counts the MIPS instructions a program of the cross build (build-mips, scripts/test.d/mips.sh)
# runs under qemu-mipsel: one instruction per translated block and every executed block logged,
# so each log line is one instruction. Slow (about a microsecond an instruction); for scenarios of
# up to some hundred million instructions.
#   bash bench/mipsInstructions.sh [--libraries DIR:DIR] [--between SYMBOL] [--top N] PROGRAM [ARGUMENTS...]
#   --libraries: where the target's own shared libraries are (a cross build with the SDL layers)
#   --between SYMBOL: count only the instructions between the first and the second call of the
#     program's function SYMBOL (a mark around the work measured), not start-up and exit
#   --top N: also the N functions of the program that ran the most of those instructions
#     (instructions in shared libraries have no name: they are summed as "(shared library)")
#   bash bench/mipsInstructions.sh build-mips/bin/bench_roster 10000
set -euo pipefail
libraries=""
between=""
top=0
while [ $# -gt 0 ]; do
  case $1 in
    --libraries) libraries=$2; shift 2 ;;
    --between) between=$2; shift 2 ;;
    --top) top=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--libraries DIRS] [--between SYMBOL] [--top N] PROGRAM [ARGUMENTS...]" >&2; exit 2; }
environment=()
[ -z "$libraries" ] || environment=(-E "LD_LIBRARY_PATH=$libraries")
# The program's own output stays on standard output; the count follows it.
exec 3>&1
qemu-mipsel -L /usr/mipsel-linux-gnu "${environment[@]}" -singlestep -d exec,nochain -D /dev/stderr "$@" 2>&1 1>&3 |
  awk -v between="$between" -v top="$top" '
    # A log line: "Trace 0: 0x... [00000000/PC/00000000/ff000000] SYMBOL"; no symbol outside the program.
    /^Trace/ {
      name = (NF >= 5) ? $5 : "(shared library)"
      if (between != "") {
        # Entering the mark: the first call opens the count, the second closes it.
        if (name == between && previous != between) inside = ++marks == 1
        previous = name
        if (!inside || name == between) next
      }
      ++count
      if (top > 0) ++per[name]
    }
    END {
      printf "instructions %d\n", count
      if (top > 0) {
        n = 0
        for (f in per) order[++n] = f
        for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (per[order[j]] > per[order[i]]) { t = order[i]; order[i] = order[j]; order[j] = t }
        for (i = 1; i <= n && i <= top; ++i) printf "  %10d  %s\n", per[order[i]], order[i]
      }
    }'
