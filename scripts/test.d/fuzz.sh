#!/usr/bin/env bash
# Builds the IRC line fuzzer with clang (libFuzzer + ASan + UBSan) in its own build directory
# and runs it for a bounded time on the seed corpus of real gateway lines. A crash fails.
# Usage: scripts/test.d/fuzz.sh [seconds] [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-30}
dir=${2:-$root/build-fuzz}
mkdir -p "$dir/corpus" "$dir/findings"
clang++ -std=c++20 -g -O1 -Wall -Wextra -Werror -I"$root" \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  "$root/tests/irc/fuzz/ircLineFuzzer.cpp" "$root/irc/lineCutter.cpp" "$root/irc/ircParser.cpp" \
  "$root/text/textConversions.cpp" -o "$dir/ircLineFuzzer"
# New inputs the run finds go to the build directory; the committed seeds stay as they are.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$dir/ircLineFuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -artifact_prefix="$dir/findings/" -print_final_stats=1 \
  "$dir/corpus" "$root/tests/irc/corpus"
