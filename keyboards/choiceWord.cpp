// Reading the first word of the keyboard choice file's text.
#include "keyboards/choiceWord.h"

std::optional<std::string> keyboardChoiceWord(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\v\f\r";
  const size_t start = text.find_first_not_of(blanks);
  if (start == std::string_view::npos) return std::string();
  const std::string_view word = text.substr(start, text.find_first_of(blanks, start) - start);
  if (word.size() > longestChoiceWord) return std::nullopt;
  return std::string(word);
}
