// The main loop: the frame loop whose step lets the current window act and switches windows.
#pragma once

#include <SDL.h>

#include <functional>

#include "app/frameLoop.h"
#include "ui/windowManager.h"

class mainLoop {
 public:
  // perFrameWork is the gateway's poll (may be empty).
  mainLoop(windowManager& windows, std::function<void()> perFrameWork);

  // One frame: controller, current window, switch, the per-frame work, 10 ms, refresh, and the
  // sleep of a frame that did nothing.
  // Returns false when the loop is to end (a window quit or a quit was requested).
  bool runFrame();
  // Runs frames until one returns false.
  void run();
  // A panel over every window that takes the buttons while it is up (the certificate question):
  // the step asks it first, and the current window gets no input in a frame it took.
  void setOverlay(std::function<bool(const padFrame&)> takesFrame) { overlay = std::move(takesFrame); }

 private:
  frameStep step(const padFrame& pad);

  windowManager& windows;
  frameLoop frames;
  std::function<bool(const padFrame&)> overlay;
};
