// The gateway's account list lines and log-in notices.
#include "gateway/accountListLine.h"

#include <vector>

#include "gateway/imServers.h"
#include "graphics/textConversions.h"

std::optional<accountRecord> parseAccountListLine(std::string_view text) {
  std::vector<std::string> words = splitString(text, ' ');
  if (words.size() < 3 || words.size() > 6) return std::nullopt;
  if (!words[0].ends_with('.') || !words[1].ends_with(',')) return std::nullopt;
  if (words.size() <= 4) {
    return accountRecord{0, words[1].substr(0, words[1].size() - 1), words[2]};
  }
  if (words[1] != "OSCAR,") return std::nullopt;
  return accountRecord{0, words[4] == icqLoginHost ? "ICQ" : "TOC", words[2]};
}

std::optional<std::string> logInNoticeTag(std::string_view text) {
  size_t dash = text.find('-');
  if (dash == std::string_view::npos || dash + 2 > text.size()) return std::nullopt;
  if (text.substr(dash + 2) != "Logged in") return std::nullopt;
  return std::string(text.substr(0, text.find(' ')));
}
