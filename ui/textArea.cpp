// The text area: renders its layout into its own transparent surface only when something changed.
#include "ui/textArea.h"

#include <cstddef>
#include <cstring>

#include "graphics/renderList.h"
#include "graphics/textDrawing.h"
#include "graphics/textSurface.h"
#include "platform/trace.h"

textArea::textArea(int32_t columns, int32_t rows, textLayout* layout) : columns(columns), rows(rows) {
  surface = createTextSurface(columns * 6, rows * 10 + 3, "text area");
  dirty = true;
  this->layout = layout;
  if (surface) source = {0, 0, static_cast<Uint16>(surface->w), static_cast<Uint16>(surface->h)};
  destination = screenRect;
}

void textArea::clearSurface() {
  dirty = true;
  clearTextSurface(surface);
  bottomUp.forget();
}

void textArea::setLayout(textLayout* shown) {
  clearSurface();
  layout = shown;
}

void textArea::addText(const wideText& text, uint32_t colour) {
  if (!layout) return;
  layout->addText(text, colour);
  dirty = true;
}

void textArea::setTopDown(bool value) {
  dirty = true;
  topDown = value;
}

void textArea::setScroll(int32_t n) {
  if (n != scrollSkip) dirty = true;
  scrollSkip = n;
}

bool textArea::needsRedraw() { return dirty; }

SDL_Rect textArea::changedArea() {
  if (!dirty) return {0, 0, 0, 0};
  if (!screenMoved) return placedArea();
  // The rows drawn again at the bottom; the rest was moved.
  const int bottomStart = bottomUp.lastMove().bottomStart;
  return {destination.x, static_cast<Sint16>(destination.y + bottomStart), source.w,
          static_cast<Uint16>(surface->h - bottomStart)};
}

namespace {

// The top rows kept before an early render, to compare with after it: the rows a move clears at
// the top (the last bits of the lines that went) are a few; a move that clears more is drawn whole.
constexpr int comparedTopRows = 10;

// The first rows of surface, row by row (rows shorter than the pitch).
void copyTopRows(const SDL_Surface* surface, int rows, std::vector<uint32_t>& into) {
  into.clear();
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  for (int y = 0; y < rows; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * surface->pitch);
    into.insert(into.end(), row, row + surface->w);
  }
}

bool topRowsEqual(const SDL_Surface* surface, int rows, const std::vector<uint32_t>& before) {
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  const size_t width = static_cast<size_t>(surface->w);
  for (int y = 0; y < rows; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * surface->pitch);
    if (std::memcmp(row, before.data() + static_cast<size_t>(y) * width, width * sizeof(uint32_t)) != 0) return false;
  }
  return true;
}

}  // namespace

screenScroll textArea::offerScroll() {
  if (!dirty || layout == nullptr || topDown || renderedEarly || surface == nullptr) return {};
  // Only a surface the draw copies whole, whose pixels can be read without a lock.
  const bool readable = surface->format->BitsPerPixel == 32 && !SDL_MUSTLOCK(surface) && surface->pixels != nullptr &&
                        surface->h > comparedTopRows && source.x == 0 && source.y == 0 && source.w == surface->w &&
                        source.h == surface->h;
  if (readable) copyTopRows(surface, comparedTopRows, topRowsBefore);
  render();
  renderedEarly = true;
  if (!readable || !bottomUp.lastWasPartial()) return {};
  const bottomUpDrawing::movedRows& move = bottomUp.lastMove();
  // Rows cleared at the top that now differ would have to be drawn too: then all of it is drawn.
  if (move.topEnd > comparedTopRows || !topRowsEqual(surface, move.topEnd, topRowsBefore)) return {};
  return {{destination.x, static_cast<Sint16>(destination.y + move.topEnd), source.w,
           static_cast<Uint16>(move.bottomStart - move.topEnd)},
          move.moved};
}

void textArea::scrollTaken() { screenMoved = true; }

void textArea::render() {
  if (topDown) {
    clearSurface();
    drawTextLayout(*layout, surface, topDown, scrollSkip);
  } else {
    bottomUp.draw(*layout, surface, scrollSkip);
  }
}

void textArea::draw() {
  if (dirty && layout) {
    platform::traceLine("Redrawing TA");
    // An early render was asked for by the refresh's offer.
    if (!renderedEarly) render();
  }
  dirty = false;
  renderedEarly = false;
  screenMoved = false;
  drawable::draw();
}
