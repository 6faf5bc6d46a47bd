// Cell widths from the Unicode tables, the drawing's test for missing glyphs, and walks by cells.
#include "text/cellWidth.h"

#include <algorithm>

#include "text/cellTables.h"

namespace {

// Null means every character has a glyph. Only setMissingGlyphTest changes this.
bool (*missingGlyph)(char32_t) = nullptr;

}  // namespace

int unicodeCells(char32_t c) {
  // Code points below U+0300 count as one cell without any table search. The wide table is
  // searched only from U+1100.
  if (c < 0x300) return 1;
  if (inRanges(zeroCellRanges, zeroCellRangesCount, c)) return 0;
  if (c >= 0x1100 && inRanges(twoCellRanges, twoCellRangesCount, c)) return 2;
  return 1;
}

int characterCells(char32_t c) {
  // ASCII never reaches missingGlyph.
  if (c < 0x80) return 1;
  const int cells = unicodeCells(c);
  // Only one-cell characters are widened to two; marks and wide characters keep their widths.
  if (cells == 1 && missingGlyph != nullptr && missingGlyph(c)) return 2;
  return cells;
}

void setMissingGlyphTest(bool (*hasNoGlyph)(char32_t)) { missingGlyph = hasNoGlyph; }

bool startsKeycap(std::u32string_view text, size_t index) {
  if (index + 2 >= text.size()) return false;
  const char32_t c = text[index];
  return ((c >= U'0' && c <= U'9') || c == U'#' || c == U'*') && text[index + 1] == 0xFE0F && text[index + 2] == 0x20E3;
}

bool startsEmoji(char32_t c) {
  // Nothing below U+00A9 starts an emoji, so the table is not searched for those code points.
  if (c < 0xA9) return false;
  return (c >= 0x1F1E6 && c <= 0x1F1FF) || inRanges(pictographicRanges, pictographicRangesCount, c);
}

namespace {

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// What stays with the emoji before it: variation selectors, skin tones, tags, the keycap.
bool extendsEmoji(char32_t c) {
  return c == 0xFE0E || c == 0xFE0F || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
         c == 0x20E3;
}

constexpr char32_t zeroWidthJoiner = 0x200D;
constexpr char32_t textPresentation = 0xFE0E;

}  // namespace

size_t emojiSequenceEnd(std::u32string_view text, size_t index) {
  if (index >= text.size()) return text.size();
  const char32_t c = text[index];
  // The keycap check comes first because a digit, '#' or '*' does not start an emoji on its own.
  if (startsKeycap(text, index)) return index + 3;
  if (!startsEmoji(c)) return index + 1;
  if (isRegionalIndicator(c)) {
    // A flag takes exactly two indicators, so four in a row give two flags and three give a flag
    // and a single indicator.
    return index + 1 < text.size() && isRegionalIndicator(text[index + 1]) ? index + 2 : index + 1;
  }
  size_t end = index + 1;
  for (;;) {
    while (end < text.size() && extendsEmoji(text[end])) ++end;
    // A joiner extends the sequence only when an emoji other than a regional indicator follows it.
    // Otherwise the joiner is left outside and the sequence ends before it.
    if (end + 1 < text.size() && text[end] == zeroWidthJoiner && startsEmoji(text[end + 1]) &&
        !isRegionalIndicator(text[end + 1])) {
      end += 2;
      continue;
    }
    return end;
  }
}

int sequenceCells(std::u32string_view text, size_t index, size_t end) {
  if (end > index + 1 && (startsEmoji(text[index]) || startsKeycap(text, index))) {
    const std::u32string_view sequence = text.substr(index, end - index);
    // A U+FE0E anywhere in the sequence makes it take the first character's own width.
    return sequence.find(textPresentation) == std::u32string_view::npos ? 2 : characterCells(text[index]);
  }
  return characterCells(text[index]);
}

uint32_t textCells(std::u32string_view text) {
  uint32_t cells = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t end = emojiSequenceEnd(text, i);
    cells += static_cast<uint32_t>(sequenceCells(text, i, end));
    i = end;
  }
  return cells;
}

size_t nextCharacter(std::u32string_view text, size_t index) {
  if (index >= text.size()) return text.size();
  index = emojiSequenceEnd(text, index);
  while (index < text.size() && characterCells(text[index]) == 0) ++index;
  return index;
}

size_t previousCharacter(std::u32string_view text, size_t index) {
  // Walked from the start: where a sequence begins is known only from what comes before it.
  index = std::min(index, text.size());
  size_t start = 0;
  for (size_t at = 0; at < index;) {
    start = at;
    at = nextCharacter(text, at);
  }
  return start;
}

size_t charactersFitting(std::u32string_view text, uint32_t cells) {
  size_t end = 0;
  uint32_t used = 0;
  while (end < text.size()) {
    const size_t next = nextCharacter(text, end);
    // The width comes from the emoji sequence, while next also skips the following marks, which
    // add no cells.
    const uint32_t width = static_cast<uint32_t>(sequenceCells(text, end, emojiSequenceEnd(text, end)));
    // The walk stops at the first character that would overflow. If the very first one does not
    // fit, 0 is returned.
    if (used + width > cells) break;
    used += width;
    end = next;
  }
  return end;
}
