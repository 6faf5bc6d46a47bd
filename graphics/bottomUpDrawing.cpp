// The bottom-up drawing that moves its pixels up when lines were only added, and draws again only
// the pixel rows whose lines changed.
#include "graphics/bottomUpDrawing.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "graphics/glyphCache.h"
#include "graphics/textDrawing.h"
#include "graphics/textSurface.h"

namespace {

// The smallest reach holding both; an empty one adds nothing.
void widen(int& top, int& bottom, const glyphEntry& g, int down) {
  if (g.rows <= 0) return;
  top = std::min(top, g.top + down);
  bottom = std::max(bottom, g.top + down + g.rows);
}

}  // namespace

bottomUpDrawing::window bottomUpDrawing::windowOf(const textLayout& layout, int rowsAvailable, int skip) {
  window now;
  auto line = layout.lines.rbegin();
  uint64_t fromEnd = 0;
  // As drawTextLayout: past an empty line being filled, then past skip lines; at least one row.
  if (line != layout.lines.rend() && line->total == 0) {
    ++line;
    ++fromEnd;
  }
  for (int i = 0; i < skip && line != layout.lines.rend(); ++i) {
    ++line;
    ++fromEnd;
  }
  const size_t most = static_cast<size_t>(std::max(rowsAvailable, 1));
  for (; line != layout.lines.rend() && now.lines.size() < most; ++line) now.lines.push_back(&*line);
  if (!now.lines.empty()) {
    now.bottomNumber = layout.droppedLines() + layout.lines.size() - 1 - fromEnd;
    now.bottomOpen = fromEnd == 0;
  }
  return now;
}

int bottomUpDrawing::rowsAdded(const textLayout& layout, const SDL_Surface* surface, int skip, const window& now) const {
  if (!valid || drawnLayout != &layout || drawnSurface != surface || drawnWidth != surface->w ||
      drawnHeight != surface->h || drawnSkip != 0 || skip != 0 || bottomOpen || now.lines.empty() ||
      now.bottomNumber <= bottomNumber || layout.marksChanged() != drawnMarks) {
    return 0;
  }
  const uint64_t added = now.bottomNumber - bottomNumber;
  // The line that was at the bottom must be on screen still, and be that line (not a line of
  // another layout moved in, nor of this one cleared since).
  if (added >= now.lines.size() || now.lines[added]->serial != bottomSerial) return 0;
  // Every older row on screen now was on screen before.
  if (now.lines.size() - added > reachOfRow.size()) return 0;
  return static_cast<int>(added);
}

void bottomUpDrawing::draw(const textLayout& layout, SDL_Surface* surface, int skip) {
  partial = false;
  const bool drawable = surface != nullptr && surface->format->BitsPerPixel == 32;
  const window now = drawable ? windowOf(layout, surface->h / 10, skip) : window{};
  const int added = drawable ? rowsAdded(layout, surface, skip, now) : 0;
  valid = false;
  if (surface == nullptr) return;
  if (!drawable) {
    // As a whole drawing of such a surface: cleared, nothing drawn.
    clearTextSurface(surface);
    return;
  }
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) != 0) return;
  if (surface->pixels == nullptr) {
    if (locked) SDL_UnlockSurface(surface);
    clearTextSurface(surface);
    return;
  }
  partial = added > 0 && drawAdded(surface, now, added);
  if (!partial) drawWhole(surface, now);
  if (locked) SDL_UnlockSurface(surface);
  valid = true;
  drawnLayout = &layout;
  drawnSurface = surface;
  drawnWidth = surface->w;
  drawnHeight = surface->h;
  drawnSkip = skip;
  bottomNumber = now.bottomNumber;
  bottomSerial = now.lines.empty() ? 0 : now.lines.front()->serial;
  drawnMarks = layout.marksChanged();
  bottomOpen = now.lines.empty() || now.bottomOpen;
}

void bottomUpDrawing::drawWhole(SDL_Surface* surface, const window& now) {
  clearTextSurface(surface);
  reachOfRow.clear();
  for (size_t r = 0; r < now.lines.size(); ++r) {
    reachOfRow.push_back(drawRow(surface, *now.lines[r], static_cast<int>(r), 0, surface->h));
  }
}

bool bottomUpDrawing::drawAdded(SDL_Surface* surface, const window& now, int rows) {
  const int h = surface->h;
  const int moved = 10 * rows;
  // At the top: what the rows that left the drawing (gone from the layout, or pushed past the
  // top row) left on the pixels moved up.
  int topEnd = 0;
  for (size_t k = 0; k < reachOfRow.size(); ++k) {
    const size_t r = k + static_cast<size_t>(rows);
    if (r < now.lines.size()) continue;
    const reach& gone = reachOfRow[k];
    if (gone.top < gone.bottom) topEnd = std::max(topEnd, rowTop(surface, static_cast<int>(r)) + gone.bottom);
  }
  // At the bottom: the rows moved in from below the surface, and what the new lines reach.
  std::vector<reach> next(now.lines.size());
  int bottomStart = h - moved;
  for (int r = 0; r < rows; ++r) {
    next[static_cast<size_t>(r)] = reachOf(*now.lines[static_cast<size_t>(r)]);
    const reach& added = next[static_cast<size_t>(r)];
    if (added.top < added.bottom && rowTop(surface, r) >= 0) bottomStart = std::min(bottomStart, rowTop(surface, r) + added.top);
  }
  bottomStart = std::max(bottomStart, 0);
  if (topEnd > bottomStart) return false;
  for (size_t r = static_cast<size_t>(rows); r < next.size(); ++r) next[r] = reachOfRow[r - static_cast<size_t>(rows)];
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  std::memmove(pixels, pixels + static_cast<ptrdiff_t>(moved) * surface->pitch,
               static_cast<size_t>(h - moved) * surface->pitch);
  reachOfRow = std::move(next);
  move = {moved, topEnd, bottomStart};
  clearTextRows(surface, bottomStart, h);
  drawRowsWithin(surface, now, bottomStart, h);
  if (topEnd > 0) {
    clearTextRows(surface, 0, topEnd);
    drawRowsWithin(surface, now, 0, topEnd);
  }
  return true;
}

void bottomUpDrawing::drawRowsWithin(SDL_Surface* surface, const window& now, int top, int bottom) const {
  for (size_t r = 0; r < now.lines.size(); ++r) {
    const int y = rowTop(surface, static_cast<int>(r));
    const reach& row = reachOfRow[r];
    if (y < 0 || row.top >= row.bottom || y + row.top >= bottom || y + row.bottom <= top) continue;
    drawRow(surface, *now.lines[r], static_cast<int>(r), top, bottom);
  }
}

bottomUpDrawing::reach bottomUpDrawing::reachOf(const textLine& line) {
  int top = INT_MAX, bottom = INT_MIN;
  forEachGlyph(line, [&](const glyphEntry& g, int, int down, uint32_t) { widen(top, bottom, g, down); });
  return top < bottom ? reach{top, bottom} : reach{};
}

bottomUpDrawing::reach bottomUpDrawing::drawRow(SDL_Surface* surface, const textLine& line, int r, int clipTop,
                                                int clipBottom) {
  const int y = rowTop(surface, r);
  // A row above the surface is not drawn, as in drawTextLayout (not even looked up).
  if (y < 0) return {};
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  const int stride = surface->pitch / 4;
  int top = INT_MAX, bottom = INT_MIN;
  forEachGlyph(line, [&](const glyphEntry& g, int x, int down, uint32_t colour) {
    widen(top, bottom, g, down);
    drawGlyphInRows(pixels, stride, clipTop, clipBottom, x, y + down, g, colour);
  });
  return top < bottom ? reach{top, bottom} : reach{};
}
