// Removing IRC formatting codes from received text before it is shown.
#include "gateway/ircFormatting.h"

namespace {
constexpr char bold = 0x02;
constexpr char colour = 0x03;
constexpr char hexColour = 0x04;
constexpr char reset = 0x0F;
constexpr char monospace = 0x11;
constexpr char reverse = 0x16;
constexpr char italic = 0x1D;
constexpr char strikethrough = 0x1E;
constexpr char underline = 0x1F;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Skips up to `most` characters matching `accept` from position i; returns the new position.
template <typename Accept>
size_t skipRun(std::string_view text, size_t i, size_t most, Accept accept) {
  size_t taken = 0;
  while (i < text.size() && taken < most && accept(text[i])) {
    ++i;
    ++taken;
  }
  return i;
}

// After a colour code: "fg" or "fg,bg" (the comma only counts when a background follows).
template <typename Accept>
size_t skipColourArguments(std::string_view text, size_t i, size_t width, Accept accept) {
  const size_t afterForeground = skipRun(text, i, width, accept);
  if (afterForeground == i) return i;
  if (afterForeground + 1 < text.size() && text[afterForeground] == ',' && accept(text[afterForeground + 1])) {
    return skipRun(text, afterForeground + 1, width, accept);
  }
  return afterForeground;
}
}  // namespace

std::string withoutFormatting(std::string_view text) {
  std::string plain;
  withoutFormatting(text, plain);
  return plain;
}

void withoutFormatting(std::string_view text, std::string& plain) {
  plain.clear();
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char c = text[i++];
    switch (c) {
      case bold:
      case reset:
      case monospace:
      case reverse:
      case italic:
      case strikethrough:
      case underline:
        break;
      case colour:
        i = skipColourArguments(text, i, 2, isDigit);
        break;
      case hexColour:
        i = skipColourArguments(text, i, 6, isHexDigit);
        break;
      default:
        plain.push_back(c);
    }
  }
}
