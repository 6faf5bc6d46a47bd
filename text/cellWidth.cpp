// Cell widths from the Unicode tables, the drawing's test for missing glyphs, and walks by cells.
#include "text/cellWidth.h"

#include <algorithm>

#include "text/cellTables.h"

namespace {

bool (*missingGlyph)(char32_t) = nullptr;

}  // namespace

int unicodeCells(char32_t c) {
  if (c < 0x300) return 1;
  if (inRanges(zeroCellRanges, zeroCellRangesCount, c)) return 0;
  if (c >= 0x1100 && inRanges(twoCellRanges, twoCellRangesCount, c)) return 2;
  return 1;
}

int characterCells(char32_t c) {
  if (c < 0x80) return 1;
  const int cells = unicodeCells(c);
  if (cells == 1 && missingGlyph != nullptr && missingGlyph(c)) return 2;
  return cells;
}

void setMissingGlyphTest(bool (*hasNoGlyph)(char32_t)) { missingGlyph = hasNoGlyph; }

uint32_t textCells(std::u32string_view text) {
  uint32_t cells = 0;
  for (char32_t c : text) cells += static_cast<uint32_t>(characterCells(c));
  return cells;
}

size_t nextCharacter(std::u32string_view text, size_t index) {
  if (index >= text.size()) return text.size();
  ++index;
  while (index < text.size() && characterCells(text[index]) == 0) ++index;
  return index;
}

size_t previousCharacter(std::u32string_view text, size_t index) {
  index = std::min(index, text.size());
  while (index > 0) {
    --index;
    if (characterCells(text[index]) != 0) return index;
  }
  return 0;
}

size_t charactersFitting(std::u32string_view text, uint32_t cells) {
  size_t end = 0;
  uint32_t used = 0;
  while (end < text.size()) {
    const size_t next = nextCharacter(text, end);
    const uint32_t width = static_cast<uint32_t>(characterCells(text[end]));
    if (used + width > cells) break;
    used += width;
    end = next;
  }
  return end;
}
