// UTF-8 decoding, narrowing to bytes, splitting and case-blind comparison of byte strings.
#include "text/textConversions.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr char32_t replacement = 0xFFFD;

// The bytes a lead byte begins (0 for a byte that begins no sequence), and the range its first
// following byte must fall in: the ranges rule out overlong forms, surrogates and values past
// U+10FFFF, so that no other byte string decodes to the same character.
struct leadRule {
  int length;
  uint8_t firstLow;
  uint8_t firstHigh;
};

leadRule ruleFor(uint8_t lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead < 0xC2) return {0, 0, 0};
  if (lead < 0xE0) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead < 0xF0) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead < 0xF4) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Windows-1252 quotation marks and dash that arrive as C1 code points.
char32_t fromWindowsQuote(char32_t c) {
  switch (c) {
    case 0x92: return 0x2019;
    case 0x93: return 0x201C;
    case 0x94: return 0x201D;
    case 0x97: return 0x2014;
    default: return c;
  }
}

int upperSigned(signed char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

}  // namespace

wideText fromUtf8(std::string_view bytes) {
  wideText out;
  appendUtf8(out, bytes);
  return out;
}

void appendUtf8(wideText& out, std::string_view bytes) {
  out.reserve(out.size() + bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    const leadRule rule = ruleFor(lead);
    // A byte that begins no sequence is one U+FFFD; so is each well-begun sequence that breaks
    // off (the byte that broke it starts afresh), as the Unicode standard recommends.
    if (rule.length == 0) {
      out.push_back(replacement);
      ++i;
      continue;
    }
    uint32_t value = lead & (0x7F >> rule.length);
    size_t k = 1;
    for (; k < static_cast<size_t>(rule.length) && i + k < bytes.size(); ++k) {
      const auto next = static_cast<uint8_t>(bytes[i + k]);
      const uint8_t low = k == 1 ? rule.firstLow : 0x80;
      const uint8_t high = k == 1 ? rule.firstHigh : 0xBF;
      if (next < low || next > high) break;
      value = (value << 6) | (next & 0x3F);
    }
    i += k;
    out.push_back(k == static_cast<size_t>(rule.length) ? fromWindowsQuote(value) : replacement);
  }
}

bool isWellFormedUtf8(std::string_view bytes) {
  wideText decoded;
  appendUtf8(decoded, bytes);
  // U+FFFD itself is well formed, but as a name it would read like a broken one.
  return decoded.find(replacement) == wideText::npos;
}

std::string toNarrow(const wideText& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) out.push_back(static_cast<char>(c & 0xFF));
  return out;
}

std::string toUtf8(const wideText& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::vector<std::string> splitString(std::string_view text, char delimiter) {
  std::vector<std::string> tokens;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find(delimiter, start), text.size());
    if (end > start) tokens.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

int compareIgnoreCase(std::string_view a, std::string_view b) {
  const size_t shorter = std::min(a.size(), b.size());
  for (size_t i = 0; i < shorter; ++i) {
    const int x = upperSigned(static_cast<signed char>(a[i]));
    const int y = upperSigned(static_cast<signed char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}
