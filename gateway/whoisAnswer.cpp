// Reading the away text and the end of a WHOIS answer from raw server lines.
#include "gateway/whoisAnswer.h"

#include <vector>

namespace {

// The blank-separated words before the first " :" (the trailing parameter), and that parameter.
std::vector<std::string_view> wordsBeforeTrailing(std::string_view line, std::string_view& trailing) {
  trailing = {};
  const size_t mark = line.find(" :");
  std::string_view head = line;
  if (mark != std::string_view::npos) {
    trailing = line.substr(mark + 2);
    head = line.substr(0, mark);
  }
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < head.size()) {
    size_t end = head.find(' ', at);
    if (end == std::string_view::npos) end = head.size();
    if (end > at) words.push_back(head.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

}  // namespace

std::optional<whoisAnswer> parseWhoisAnswer(std::string_view line) {
  std::string_view trailing;
  std::vector<std::string_view> words = wordsBeforeTrailing(line, trailing);
  // prefix, numeric, own nick, the contact's nick
  if (words.size() != 4 || words[0].empty() || words[0][0] != ':') return std::nullopt;
  if (words[1] == "301") return whoisAnswer{whoisAnswerKind::awayText, std::string(words[3]), std::string(trailing)};
  if (words[1] == "318") return whoisAnswer{whoisAnswerKind::end, std::string(words[3]), {}};
  return std::nullopt;
}
