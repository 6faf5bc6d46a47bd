// Drawing glyphs and whole text layouts into 32-bit RGBA surfaces on the 6 x 10 cell grid.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "graphics/glyphCache.h"
#include "text/textLayout.h"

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
