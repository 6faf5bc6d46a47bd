// Splitting a line at word boundaries into pieces of bounded UTF-8 length.
#include "text/messageSplit.h"

#include "text/cellWidth.h"

size_t utf8Bytes(char32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000 || c > 0x10FFFF) return 3;  // a surrogate or past U+10FFFF is sent as U+FFFD
  return 4;
}

std::vector<wideText> splitMessage(const wideText& text, size_t maxBytes) {
  std::vector<wideText> pieces;
  const size_t length = text.size();
  size_t start = 0;
  while (start < length) {
    while (start < length && text[start] == U' ') ++start;
    if (start == length) break;
    // The characters from start that fit.
    size_t end = start;
    size_t bytes = 0;
    while (end < length && bytes + utf8Bytes(text[end]) <= maxBytes) bytes += utf8Bytes(text[end++]);
    size_t cut = end;
    if (end < length) {
      // The last blank at or before end ends the piece; without one, the word is cut.
      size_t blank = end;
      while (blank > start && text[blank] != U' ') --blank;
      if (blank > start) {
        cut = blank;
      } else {
        while (cut > start + 1 && characterCells(text[cut]) == 0) --cut;
        // A limit smaller than the first character still moves on by one character.
        if (cut == start) cut = start + 1;
      }
    }
    size_t last = cut;
    while (last > start && text[last - 1] == U' ') --last;
    pieces.push_back(text.substr(start, last - start));
    start = cut;
  }
  return pieces;
}
