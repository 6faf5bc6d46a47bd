// The list window: the input latch shared through the window manager, the highlight bar and the dispatch to the hooks.
#include "ui/listWindow.h"

#include "graphics/imageFile.h"
#include "graphics/surfaceBlit.h"
#include "keyboards/controllerMapping.h"
#include "platform/controller.h"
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

int32_t listWindow::handleInput(SDL_Joystick* joystick) {
  const bool up = platform::controllerButton(joystick, padButton::up) != 0;
  const bool down = platform::controllerButton(joystick, padButton::down) != 0;
  const bool cross = platform::controllerButton(joystick, padButton::cross) != 0;
  const bool select = platform::controllerButton(joystick, padButton::select) != 0;
  // The desktop's Return key acts as start in a list.
  const bool start = platform::controllerButton(joystick, padButton::start) != 0 ||
                     platform::controllerButton(joystick, padButton::enter) != 0;
  const bool any = up || down || cross || select || start;
  if (windows.latched()) {
    if (!any) windows.setLatch(false);
    return index;
  }
  if (any) {
    dirty = true;
    windows.setLatch(true);
  }
  if (up) {
    selected -= 1;
    return onMove();
  }
  if (down) {
    selected += 1;
    return onMove();
  }
  if (cross || start) return onActivate();
  if (select) return onBack();
  return index;
}

void listWindow::draw() {
  dirty = false;
  if (selected < 0 || !shown || surface == nullptr || screenSurface == nullptr) return;
  // A copy: the blit writes the clipped rectangle back into it.
  SDL_Rect at{originX, static_cast<Sint16>(originY + selected * rowHeight), 0, 0};
  blitSurface(surface, &source, screenSurface, &at);
}

void listWindow::show() {
  windows.setLatch(true);
  shown = true;
}

void listWindow::hide() { shown = false; }
