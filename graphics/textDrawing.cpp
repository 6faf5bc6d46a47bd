// Glyph blending into RGBA surfaces and the row walk of drawTextLayout.
#include "graphics/textDrawing.h"

#include <algorithm>
#include <iterator>

#include "graphics/font.h"
#include "graphics/glyphCache.h"

namespace {

// Over ink already there, the pixel takes the glyph's coverage; a shaped glyph (keepInk), whose
// box overlaps its neighbours' ink as a rule (a vowel sign over its consonant, half forms), keeps
// the greater of the two, so that it never erases what is under it.
uint32_t blend(uint32_t colour, uint32_t under, uint32_t f, bool keepInk) {
  if ((under & 0xFF) == 0) return (colour & 0xFFFFFF00) | f;
  uint32_t out = keepInk ? std::max(f, under & 0xFF) : f;
  for (int shift = 8; shift <= 24; shift += 8) {
    const uint32_t c = (colour >> shift) & 0xFF;
    const uint32_t d = (under >> shift) & 0xFF;
    out |= ((c * f + d * (255 - f)) >> 8) << shift;
  }
  return out;
}

// Draws the lines from begin to end, one row each, until the surface has no rows left.
template <typename lineIterator>
void drawLines(lineIterator line, lineIterator end, SDL_Surface* surface, bool topDown, int skip) {
  if (line != end && line->total == 0) ++line;
  for (int i = 0; i < skip && line != end; ++i) ++line;
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  const int stride = surface->pitch / 4;
  const int rowsAvailable = surface->h / 10;
  for (int r = 0; line != end; ++r, ++line) {
    const int y = topDown ? 10 * r : surface->h - 13 - 10 * r;
    forEachGlyph(*line, [&](const glyphEntry& g, int x, int down, uint32_t colour) {
      drawGlyphInRows(pixels, stride, 0, surface->h, x, y + down, g, colour);
    });
    if (r + 1 >= rowsAvailable) break;
  }
}

}  // namespace

void drawGlyph(uint32_t* pixels, int stride, int height, int x, int y, uint32_t code, uint32_t colour) {
  if (y < 0) return;
  drawGlyphInRows(pixels, stride, 0, height, x, y, *getGlyph(code), colour);
}

void drawGlyphInRows(uint32_t* pixels, int stride, int clipTop, int clipBottom, int x, int y, const glyphEntry& entry,
                     uint32_t colour) {
  if (y < 0) return;
  const glyphEntry* g = &entry;
  // Only the part of the glyph box inside the surface is walked.
  const int left = x + g->left;
  const int top = y + g->top;
  const int firstColumn = std::max(0, -left);
  const int endColumn = std::min<int>(g->width, stride - left);
  const int firstRow = std::max(0, clipTop - top);
  const int endRow = std::min<int>(g->rows, clipBottom - top);
  const bool keepInk = g->face != nullptr;
  for (int i = firstRow; i < endRow; ++i) {
    uint32_t* row = pixels + static_cast<ptrdiff_t>(top + i) * stride;
    const uint8_t* coverage = g->bitmap.get() + static_cast<ptrdiff_t>(i) * g->width;
    if (g->colours) {
      const uint32_t* own = g->colours.get() + static_cast<ptrdiff_t>(i) * g->width;
      for (int j = firstColumn; j < endColumn; ++j) row[left + j] = blend(own[j], row[left + j], coverage[j], keepInk);
    } else {
      for (int j = firstColumn; j < endColumn; ++j) row[left + j] = blend(colour, row[left + j], coverage[j], keepInk);
    }
  }
}

const glyphEntry& sequenceGlyph(std::u32string_view sequence, int cells) {
  if (cells == 2) {
    const int number = emojiPictureFile().find(sequence);
    if (number >= 0) return *getGlyph(firstEmojiPictureCode + static_cast<uint32_t>(number));
  }
  return *getGlyph(sequence.front());
}

void drawTextLayout(const textLayout& layout, SDL_Surface* surface, bool topDown, int skip) {
  if (!surface || surface->format->BitsPerPixel != 32) return;
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) != 0) return;
  if (!surface->pixels) {
    if (locked) SDL_UnlockSurface(surface);
    return;
  }
  if (topDown) {
    drawLines(layout.lines.begin(), layout.lines.end(), surface, topDown, skip);
  } else {
    drawLines(layout.lines.rbegin(), layout.lines.rend(), surface, topDown, skip);
  }
  if (locked) SDL_UnlockSurface(surface);
}
