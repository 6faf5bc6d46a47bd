// The nick rule.
#include "irc/ircNick.h"

#include <algorithm>

bool isPlausibleNick(std::string_view nick) {
  if (nick.empty() || nick.size() > longestNick) return false;
  if (nick[0] == '&' || nick[0] == '#' || nick[0] == ':') return false;
  return std::none_of(nick.begin(), nick.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F || c == ',';
  });
}
