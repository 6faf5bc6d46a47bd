// The gateway's account list lines.
#include "gateway/accountListLine.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "gateway/imServers.h"
#include "gateway/xmppAccount.h"
#include "text/textConversions.h"

namespace {

bool allDigits(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "0. MSN, mary", "1. OSCAR, 777 on <host>" and the same with " (connected)".
std::optional<accountRecord> olderListLine(const std::vector<std::string>& words) {
  if (words.size() < 3 || words.size() > 6) return std::nullopt;
  if (!words[0].ends_with('.') || !words[1].ends_with(',')) return std::nullopt;
  if (words.size() <= 4) {
    return accountRecord{accountStatus::known, words[1].substr(0, words[1].size() - 1), words[2]};
  }
  if (words[1] != "OSCAR,") return std::nullopt;
  return accountRecord{accountStatus::known, words[4] == icqLoginHost ? "ICQ" : "TOC", words[2]};
}

// "<index> (<tag>): <protocol>, <handle>" and optionally a state in parentheses after it,
// such as "(connected)" or "(awaiting reconnect)".
std::optional<accountRecord> currentListLine(const std::vector<std::string>& words) {
  if (words.size() < 4 || !allDigits(words[0])) return std::nullopt;
  const std::string& tag = words[1];
  if (tag.size() < 4 || !tag.starts_with('(') || !tag.ends_with("):")) return std::nullopt;
  const std::string& protocol = words[2];
  if (protocol.size() < 2 || !protocol.ends_with(',')) return std::nullopt;
  if (words.size() > 4 && (!words[4].starts_with('(') || !words.back().ends_with(')'))) return std::nullopt;
  // An account the gateway lists as connected is logged in already (a session taken over).
  const accountStatus status =
      words.size() == 5 && words[4] == "(connected)" ? accountStatus::loggedIn : accountStatus::known;
  return accountRecord{status, upperCase(std::string_view(protocol).substr(0, protocol.size() - 1)), words[3],
                       tag.substr(1, tag.size() - 3)};
}

}  // namespace

std::optional<accountRecord> parseAccountListLine(std::string_view text) {
  std::vector<std::string> words = splitString(text, ' ');
  std::optional<accountRecord> record = olderListLine(words);
  if (!record) record = currentListLine(words);
  // The same icon as the form that adds such an account gives it.
  if (record && record->tag == "JABBER") record->tag = jabberRecordTag(record->name);
  return record;
}
