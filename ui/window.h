// A screen the main loop can make current: a drawable that handles the controller.
// Header-only: the base of every widget, below app/.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "graphics/drawable.h"
#include "graphics/renderList.h"

class window : public drawable {
 public:
  window() = default;
  ~window() override = default;

  bool needsRedraw() override { return false; }
  // Returns the index of the window to make current: the own index stays, -1 quits.
  virtual int32_t handleInput(SDL_Joystick* joystick) = 0;
  virtual void setIndex(int32_t newIndex) { index = newIndex; }
  // What the main keys do here, for the status strip; empty when the window leaves the strip no room.
  virtual std::string keyHint() const { return {}; }
  // Sets shown and appends the window to the render list (once).
  virtual void show() {
    if (shown) return;
    shown = true;
    addToRenderList(this);
  }
  // Clears shown and takes the window out of the render list.
  virtual void hide() {
    if (!shown) return;
    shown = false;
    removeFromRenderList(this);
  }

  int32_t index = 0;
  bool shown = false;
  bool dirty = false;
};
