// libFuzzer target: arbitrary text through the rename rule. Whenever the text holds two words the
// rule must give them, first and second, without blanks, and its result must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gateway/renameText.h"
#include "tests/support/fuzzInvariant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<renameText> rename = parseRenameText(text);
  const size_t firstStart = text.find_first_not_of(' ');
  const size_t firstEnd = text.find(' ', firstStart == std::string_view::npos ? text.size() : firstStart);
  const bool twoWords = firstEnd != std::string_view::npos && text.find_first_not_of(' ', firstEnd) != std::string_view::npos;
  check(rename.has_value() == twoWords);
  if (!rename) return 0;
  check(!rename->oldNick.empty() && !rename->newNick.empty());
  check(rename->oldNick.find(' ') == std::string::npos && rename->newNick.find(' ') == std::string::npos);
  check(text.substr(firstStart, firstEnd - firstStart) == rename->oldNick);
  check(text.find(rename->newNick, firstEnd) == text.find_first_not_of(' ', firstEnd));
  const std::optional<renameText> again = parseRenameText(rename->oldNick + " " + rename->newNick);
  check(again && again->oldNick == rename->oldNick && again->newNick == rename->newNick);
  return 0;
}
