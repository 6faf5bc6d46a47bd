// libFuzzer target: arbitrary file text through the keyboard choice rule, checked against the
// standard stream's own word reading; a word over the bound is refused, never cut.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "keyboards/choiceWord.h"
#include "tests/support/fuzzInvariant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::string first;
  in >> first;
  const std::optional<std::string> word = keyboardChoiceWord(text);
  check(word.has_value() == (first.size() <= longestChoiceWord));
  if (!word) return 0;
  check(*word == first);
  return 0;
}
