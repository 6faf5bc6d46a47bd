// A screen the main loop can make current: a drawable that handles the controller.
// Header-only: the base of every widget, below app/.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "graphics/drawable.h"
#include "graphics/renderList.h"
#include "platform/padFrame.h"
#include "ui/windowName.h"

class window : public drawable {
 public:
  window() = default;
  ~window() override = default;

  bool needsRedraw() override { return false; }
  // Returns the window to make current: its own name stays, windowName::quit ends the run.
  virtual windowName handleInput(const padFrame& pad) = 0;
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

  // Its place among the window manager's windows, given when appended.
  windowName name = windowName::contacts;
  bool shown = false;
  bool dirty = false;
};
