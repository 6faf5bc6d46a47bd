// The box glyph with two hex digits drawn in a 3 x 5 pixel digit font.
#include "graphics/missingGlyphBox.h"

namespace {

// Each digit as five rows of three pixels, the high bit on the left.
constexpr uint8_t hexDigits[16][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {7, 5, 7, 5, 5}, {6, 5, 6, 5, 6},
    {7, 4, 4, 4, 7}, {6, 5, 5, 5, 6}, {7, 4, 7, 4, 7}, {7, 4, 7, 4, 4},
};

constexpr int boxWidth = 11;
constexpr int boxRows = 9;

void putDigit(glyphEntry& entry, int digit, int column) {
  for (int row = 0; row < 5; ++row) {
    for (int bit = 0; bit < 3; ++bit) {
      if (hexDigits[digit][row] & (4 >> bit)) entry.bitmap[static_cast<size_t>(row + 2) * boxWidth + column + bit] = 255;
    }
  }
}

}  // namespace

std::unique_ptr<glyphEntry> missingGlyphBox(uint32_t code) {
  auto entry = std::make_unique<glyphEntry>();
  entry->code = code;
  entry->left = 0;
  entry->top = 1;  // from the cell's top row 1 down to the baseline, as a capital letter
  entry->width = boxWidth;
  entry->rows = boxRows;
  entry->bitmap = std::make_unique<uint8_t[]>(boxWidth * boxRows);
  for (int x = 0; x < boxWidth; ++x) {
    entry->bitmap[x] = 255;
    entry->bitmap[static_cast<size_t>(boxRows - 1) * boxWidth + x] = 255;
  }
  for (int y = 0; y < boxRows; ++y) {
    entry->bitmap[static_cast<size_t>(y) * boxWidth] = 255;
    entry->bitmap[static_cast<size_t>(y) * boxWidth + boxWidth - 1] = 255;
  }
  putDigit(*entry, static_cast<int>((code >> 4) & 0xF), 2);
  putDigit(*entry, static_cast<int>(code & 0xF), 6);
  return entry;
}
