#!/usr/bin/env bash
# Builds each fuzzer with clang (libFuzzer + ASan + UBSan) in its own build directory and runs it
# for a bounded time; the IRC line fuzzer starts from the seed corpus of real gateway lines. A crash
# or a broken invariant (the fuzzers abort on one) fails.
# Usage: scripts/test.d/fuzz.sh [seconds per target] [build-dir] [target...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-10}
dir=${2:-$root/build-fuzz}
shift $(( $# > 2 ? 2 : $# ))

# name: fuzzer source, then the sources it tests.
declare -A sources=(
  [ircLine]="tests/irc/fuzz/ircLineFuzzer.cpp irc/lineCutter.cpp irc/ircParser.cpp irc/channelRoster.cpp text/textConversions.cpp"
  [accountTexts]="tests/gateway/fuzz/accountTextsFuzzer.cpp gateway/accountListLine.cpp gateway/accountNotice.cpp gateway/ircFormatting.cpp gateway/xmppAccount.cpp text/textConversions.cpp"
  [renameText]="tests/gateway/fuzz/renameTextFuzzer.cpp gateway/renameText.cpp text/textConversions.cpp"
  [loginFile]="tests/app/fuzz/loginFileFuzzer.cpp app/loginFile.cpp platform/regularFile.cpp platform/trace.cpp platform/traceText.cpp"
  [keyboardChoice]="tests/keyboards/fuzz/keyboardChoiceFuzzer.cpp keyboards/choiceWord.cpp"
  [chordDecoder]="tests/keyboards/fuzz/chordDecoderFuzzer.cpp keyboards/chordDecoder.cpp keyboards/letterVariants.cpp keyboards/chordTables.cpp"
  [tlsHandshake]="tests/tls/fuzz/handshakeFuzzer.cpp tls/tlsSession.cpp tls/trustVerdict.cpp platform/regularFile.cpp"
  [gridPad]="tests/keyboards/fuzz/gridPadFuzzer.cpp keyboards/gridEngine.cpp graphics/imageFile.cpp graphics/surfaceBlit.cpp platform/trace.cpp platform/traceText.cpp"
)
# Seeds committed beside a fuzzer, where it has them.
declare -A seeds=([ircLine]="$root/tests/irc/corpus")
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ircLine accountTexts renameText loginFile keyboardChoice chordDecoder gridPad tlsHandshake)

for name in "${targets[@]}"; do
  files=()
  for file in ${sources[$name]}; do
    files+=("$root/$file")
  done
  mkdir -p "$dir/$name/corpus" "$dir/$name/findings"
  clang++ -std=c++20 -g -O1 -Wall -Wextra -Werror -I"$root" $(pkg-config --cflags sdl SDL_image) \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    "${files[@]}" $(pkg-config --libs sdl SDL_image) -lmbedtls -lmbedx509 -lmbedcrypto -o "$dir/$name/fuzzer"
  echo "-- $name"
  # New inputs a run finds go to the build directory; the committed seeds stay as they are.
  status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$dir/$name/fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -artifact_prefix="$dir/$name/findings/" -print_final_stats=1 \
    "$dir/$name/corpus" ${seeds[$name]:-} >"$dir/$name/log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$dir/$name/log"
    echo "fuzzer $name failed"
    exit 1
  fi
  grep -E "^stat::number_of_executed_units" "$dir/$name/log"
done
