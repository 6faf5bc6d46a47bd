// The main loop: the frame loop whose step lets the current window act and switches windows.
#pragma once

#include <SDL.h>

#include <functional>

#include "app/frameLoop.h"
#include "ui/windowManager.h"

class mainLoop {
 public:
  // perFrameWork is the gateway's poll (may be empty).
  mainLoop(windowManager& windows, SDL_Joystick* joystick, std::function<void()> perFrameWork);

  // One frame: controller, current window, switch, the per-frame work, 10 ms, refresh, and the
  // sleep of a frame that did nothing.
  // Returns false when the loop is to end (a window returned -1 or a quit was requested).
  bool runFrame();
  // Runs frames until one returns false.
  void run();
  // A panel over every window that takes the buttons while it is up (the certificate question):
  // the step asks it first, and the current window gets no input in a frame it took.
  void setOverlay(std::function<bool(SDL_Joystick*)> takesFrame) { overlay = std::move(takesFrame); }

 private:
  frameStep step(SDL_Joystick* joystick);

  windowManager& windows;
  frameLoop frames;
  std::function<bool(SDL_Joystick*)> overlay;
};
