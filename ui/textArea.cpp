// The text area: renders its layout into its own transparent surface only when something changed.
#include "ui/textArea.h"

#include "graphics/renderList.h"
#include "graphics/textDrawing.h"
#include "platform/trace.h"

textArea::textArea(int32_t columns, int32_t rows, textLayout* layout) : columns(columns), rows(rows) {
  surface = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, columns * 6, rows * 10 + 3, 32, 0xFF000000,
                                 0x00FF0000, 0x0000FF00, 0x000000FF);
  if (!surface) platform::traceFormat("Unable to create a text area surface: %s", SDL_GetError());
  clearSurface();
  this->layout = layout;
  if (surface) source = {0, 0, static_cast<Uint16>(surface->w), static_cast<Uint16>(surface->h)};
  destination = screenRect;
}

void textArea::clearSurface() {
  dirty = true;
  if (!surface) return;
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) != 0) return;
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) row[x] = 0xFFFFFF00;
  }
  if (locked) SDL_UnlockSurface(surface);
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

void textArea::draw() {
  if (dirty && layout) {
    platform::traceLine("Redrawing TA");
    clearSurface();
    drawTextLayout(*layout, surface, topDown, scrollSkip);
  }
  dirty = false;
  drawable::draw();
}
