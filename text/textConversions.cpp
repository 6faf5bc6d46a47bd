// UTF-8 decoding, narrowing to bytes, splitting and case-blind comparison of byte strings.
#include "text/textConversions.h"

#include <algorithm>
#include <cstdint>

namespace {

// How many bytes follow a lead byte; following bytes are not checked for the 10xxxxxx pattern.
int followingBytes(uint8_t lead) {
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

constexpr uint32_t sequenceOffset[6] = {0, 0x3080, 0xE2080, 0x3C82080, 0xFA082080, 0x82082080};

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
    const int following = followingBytes(lead);
    if (following > 0 && bytes.size() - i <= static_cast<size_t>(following)) {
      // A sequence cut off by the end: the remaining bytes stand for themselves, as Latin-1,
      // which also shows single-byte text from senders that do not use UTF-8.
      for (; i < bytes.size(); ++i) out.push_back(fromWindowsQuote(static_cast<uint8_t>(bytes[i])));
      break;
    }
    uint32_t value = 0;
    for (int k = 0; k <= following; ++k) value = (value << 6) + static_cast<uint8_t>(bytes[i + k]);
    out.push_back(fromWindowsQuote(value - sequenceOffset[following]));
    i += following + 1;
  }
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
