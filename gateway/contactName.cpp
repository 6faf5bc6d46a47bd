// Contact names on the contact list.
#include "gateway/contactName.h"

#include <algorithm>

#include "irc/ircNick.h"
#include "text/textConversions.h"

namespace {

constexpr size_t longestAddress = 128;

bool isReplacedNick(const wideText& nick) {
  if (nick.empty() || nick[0] != U'_') return false;
  return std::all_of(nick.begin() + 1, nick.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

}  // namespace

std::string checkedAddress(const std::string& address) {
  if (address.size() > longestAddress || address.find('@') == std::string::npos) return {};
  // The nick rule already refuses blanks, controls, direction marks and malformed UTF-8.
  return isPlausibleNick(address) ? address : std::string();
}

wideText readableName(const wideText& nick, const std::string& address) {
  if (!isReplacedNick(nick) || address.empty()) return nick;
  const wideText user = fromUtf8(address.substr(0, address.find('@')));
  return user.empty() ? nick : user;
}

wideText lookAlikeKey(const wideText& name) {
  wideText key = name;
  while (!key.empty() && (key.back() == U'_' || (key.back() >= U'0' && key.back() <= U'9'))) key.pop_back();
  for (char32_t& c : key) {
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
  }
  // A name of nothing but the gateway's marks ("_", "_2") is a name the gateway replaced.
  return key.empty() ? U"_" : key;
}

wideText nameWithHost(const wideText& name, const std::string& address) {
  const std::string::size_type at = address.find('@');
  if (at == std::string::npos || at + 1 == address.size()) return name;
  return name + U" (" + fromUtf8(address.substr(at + 1)) + U")";
}
