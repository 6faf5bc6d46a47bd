// The text area: renders its layout into its own transparent surface only when something changed.
#include "ui/textArea.h"

#include "graphics/renderList.h"
#include "graphics/textDrawing.h"
#include "graphics/textSurface.h"
#include "platform/trace.h"

// With 40 columns and 20 rows, for example, the surface is 240 by 203 pixels.
textArea::textArea(int32_t columns, int32_t rows, textLayout* layout) : columns(columns), rows(rows) {
  surface = createTextSurface(columns * 6, rows * 10 + 3, "text area");
  dirty = true;
  this->layout = layout;
  // The source covers the whole surface; when no surface was made, the source is left as it was.
  if (surface) source = {0, 0, static_cast<Uint16>(surface->w), static_cast<Uint16>(surface->h)};
  destination = screenRect;
}

void textArea::clearSurface() {
  dirty = true;
  clearTextSurface(surface);
  // The pixels are gone, so the bottom-up drawer forgets what it had drawn and does not build on
  // lines that are no longer there.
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
  // Only a changed skip forces a redraw, so setting the same value every frame costs nothing.
  if (n != scrollSkip) dirty = true;
  scrollSkip = n;
}

bool textArea::needsRedraw() { return dirty; }

SDL_Rect textArea::changedArea() { return dirty ? placedArea() : SDL_Rect{0, 0, 0, 0}; }

void textArea::render() {
  if (topDown) {
    // Top-down output is redrawn whole onto a cleared surface each time, while bottom up keeps the
    // surface between renders and lets bottomUp draw what changed.
    clearSurface();
    drawTextLayout(*layout, surface, topDown, scrollSkip);
  } else {
    bottomUp.draw(*layout, surface, scrollSkip);
  }
}

void textArea::draw() {
  // render dereferences layout, so without one nothing is rendered; dirty is still cleared and the
  // surface is copied as it stands.
  if (dirty && layout) {
    platform::traceLine("Redrawing TA");
    render();
  }
  dirty = false;
  drawable::draw();
}
