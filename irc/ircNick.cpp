// The nick rule.
#include "irc/ircNick.h"

#include <algorithm>

#include "text/textConversions.h"

namespace {

// Characters that would break a row or reorder the text around the name on screen.
bool breaksARow(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C || c == 0xFEFF;
}

}  // namespace

bool isPlausibleNick(std::string_view nick) {
  if (nick.empty() || nick.size() > longestNick) return false;
  if (nick[0] == '&' || nick[0] == '#' || nick[0] == ':') return false;
  const bool badByte = std::any_of(nick.begin(), nick.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F || c == ',';
  });
  if (badByte) return false;
  // Two byte strings that decode alike would be one name on screen for two senders.
  if (!isWellFormedUtf8(nick)) return false;
  const wideText decoded = fromUtf8(nick);
  return std::none_of(decoded.begin(), decoded.end(), breaksARow);
}
