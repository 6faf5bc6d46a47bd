// The list window: the navigation buttons, the highlight bar and the dispatch to the hooks.
#include "ui/listWindow.h"

#include <utility>

#include "graphics/imageFile.h"
#include "graphics/surfaceBlit.h"
#include "platform/trace.h"

void listWindow::initList(int32_t x, int32_t y, int32_t newRowHeight, int32_t initialSelection,
                          const char* imagePath) {
  selected = initialSelection;
  rowHeight = newRowHeight;
  if (surface != nullptr) SDL_FreeSurface(surface);
  surface = loadImage(imagePath);
  if (surface != nullptr) {
    source = {0, 0, static_cast<Uint16>(surface->w), static_cast<Uint16>(surface->h)};
  } else {
    // Without the bar the list cannot show its selection; say which file is missing.
    platform::traceLine("Unable to load image!");
    platform::traceFormat("Missing highlight image: %s", imagePath);
    source = {0, 0, 0, 0};
  }
  originX = static_cast<Sint16>(x - 7);
  originY = static_cast<Sint16>(y - 4);
  dirty = true;
  shown = false;
}

namespace {
// Once one of them acted, none acts again until all are let go. The desktop's Return key acts
// as start in a list.
constexpr padButtons navigation{padButton::up, padButton::down, padButton::cross, padButton::select,
                                padButton::start, padButton::enter};
}  // namespace

windowName listWindow::handleInput(const padFrame& pad) {
  if (std::exchange(arriving, false)) return name;
  return actOnButtons(pad);
}

windowName listWindow::actOnButtons(const padFrame& pad) {
  if (!pad.pressedFromRest(navigation)) return name;
  dirty = true;
  if (pad.held(padButton::up)) {
    selected -= 1;
    return onMove();
  }
  if (pad.held(padButton::down)) {
    selected += 1;
    return onMove();
  }
  if (pad.held(padButton::cross) || pad.held(padButton::start) || pad.held(padButton::enter)) return onActivate();
  if (pad.held(padButton::select)) return onBack();
  return name;
}

void listWindow::draw() {
  dirty = false;
  if (selected < 0 || !shown || surface == nullptr || screenSurface == nullptr) return;
  // A copy: the blit writes the clipped rectangle back into it.
  SDL_Rect at{originX, static_cast<Sint16>(originY + selected * rowHeight), 0, 0};
  blitSurface(surface, &source, screenSurface, &at);
}

void listWindow::show() {
  arriving = true;
  shown = true;
}

void listWindow::hide() { shown = false; }
