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

 private:
  frameStep step(SDL_Joystick* joystick);

  windowManager& windows;
  frameLoop frames;
};
