// Drawing glyphs and whole text layouts into 32-bit RGBA surfaces on the 6 x 10 cell grid.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/glyphCache.h"
#include "graphics/textShaping.h"
#include "text/cellWidth.h"
#include "text/textLayout.h"
#include "text/visualLine.h"

// The glyph a character is drawn with; for an emoji sequence (the characters of sequence, cells
// from sequenceCells) its picture, or the first character's glyph when there is no picture.
const glyphEntry& sequenceGlyph(std::u32string_view sequence, int cells);

// Calls visit(glyph, x, y, colour) for each character of line in the order it is shown
// (visualLine), once for each emoji sequence, and for each glyph of a stretch of a shaped script
// (textShaping): x the left edge of its first cell (the cells the characters before it took), or
// the shaped glyph's pen within the stretch's cells; y how far the glyph is moved down (0 but for
// a shaped glyph's mark). A mark (no cell) is drawn at the pen after the letter before it; its
// glyph reaches back over that letter.
template <typename visitor>
void forEachGlyph(const textLine& line, visitor&& visit) {
  int x = 0;
  for (const textRun& run : visualLine(line).runs) {
    const std::u32string_view text(run.text);
    for (size_t i = 0; i < text.size();) {
      if (const size_t stretchEnd = shapedStretchEnd(text, i); stretchEnd > i) {
        const std::u32string_view stretch = text.substr(i, stretchEnd - i);
        const int cells = static_cast<int>(textCells(stretch));
        const std::vector<placedGlyph>& glyphs = shapeStretch(stretch, cells);
        if (!glyphs.empty()) {
          for (const placedGlyph& g : glyphs) visit(*getGlyph(g.face, g.index), x + g.x, g.y, run.colour);
          x += 6 * cells;
          i = stretchEnd;
          continue;
        }
      }
      const size_t end = emojiSequenceEnd(text, i);
      const int cells = sequenceCells(text, i, end);
      visit(end == i + 1 && !startsEmoji(text[i]) ? *getGlyph(text[i]) : sequenceGlyph(text.substr(i, end - i), cells),
            x, 0, run.colour);
      x += 6 * cells;
      i = end;
    }
  }
}

// Draws code with its cell's top-left corner at (x, y) into a surface of stride x height pixels
// (0xRRGGBBAA each). Nothing when y < 0; glyph pixels outside the surface are left out.
void drawGlyph(uint32_t* pixels, int stride, int height, int x, int y, uint32_t code, uint32_t colour);
// The same for a glyph already looked up, leaving out its pixels outside the pixel rows
// [clipTop, clipBottom).
void drawGlyphInRows(uint32_t* pixels, int stride, int clipTop, int clipBottom, int x, int y, const glyphEntry& g,
                     uint32_t colour);

// Draws layout top-down (first line in row 0) or bottom-up (last line in the bottom row),
// passing over an empty first line and then skip lines. A skip past the end draws nothing.
void drawTextLayout(const textLayout& layout, SDL_Surface* surface, bool topDown, int skip);
