// The scripts whose letters change shape and place with their neighbours (the Indic scripts,
// Thai, Sinhala): a stretch of one of them is shaped by HarfBuzz with its fallback font and drawn
// as the font's glyphs, within the cells the stretch takes on the grid.
#pragma once

#include <ft2build.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>
#include FT_FREETYPE_H

// One glyph of a shaped stretch.
struct placedGlyph {
  FT_Face face = nullptr;
  FT_UInt index = 0;  // the glyph's number in face
  int x = 0;          // pixels from the stretch's left edge to the glyph's pen
  int y = 0;          // pixels the glyph is moved down from the row's baseline position
};

// The end of the stretch of one shaped script that starts at index: its characters and the
// joiners between them. index when the character there is of no shaped script.
size_t shapedStretchEnd(std::u32string_view text, size_t index);

// The glyphs of stretch (from shapedStretchEnd), in the order HarfBuzz puts them, placed within
// the stretch's cells (6 pixels each): their ink centred when it fits, else the pens moved closer
// together, to no less than two thirds of their spacing, until it fits; ink still wider than the
// cells is centred on them (a glyph is never cut). Empty when the script's font cannot be read:
// the characters are then drawn one by one. Valid until the next call.
const std::vector<placedGlyph>& shapeStretch(std::u32string_view stretch, int cells);

// The glyphs in the order shaping gives them, before placing (the unit tests read the order).
std::vector<FT_UInt> shapedGlyphOrder(std::u32string_view stretch);

// The shaped fonts HarfBuzz holds now, and the font tables read for them (bytes on the heap).
int shapingFonts();
size_t shapingTableBytes();
