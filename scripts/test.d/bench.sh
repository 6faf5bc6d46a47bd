#!/usr/bin/env bash
# A short run of the side-by-side benchmark (bench/run.sh --smoke: a few hundred messages, this
# client only): checks that the fake gateway, the harness and the client's frame log work
# together and that every figure of the table was measured. Times are printed, never judged.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
if ! bash "$root/bench/run.sh" --smoke > "$out"; then
  cat "$out" >&2
  echo "bench: the smoke run failed" >&2
  exit 1
fi
cat "$out"
rows=$(grep -c '^| [a-zA-Z]' "$out" || true)
[ "$rows" -eq 23 ] || { echo "bench: $rows rows instead of 23" >&2; exit 1; }
if grep -q '| - |' "$out"; then
  echo "bench: a figure is missing" >&2
  exit 1
fi
echo "bench: smoke run complete"
