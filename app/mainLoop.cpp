// The main loop's step: start and select together write "BANG"; the current window returns the
// index to make current (-1 quits) and the window manager switches to it.
#include "app/mainLoop.h"

#include <utility>

#include "keyboards/controllerMapping.h"
#include "platform/controller.h"
#include "platform/frameProbe.h"
#include "platform/trace.h"

mainLoop::mainLoop(windowManager& windows, SDL_Joystick* joystick, std::function<void()> perFrameWork)
    : windows(windows), frames(joystick, std::move(perFrameWork), frameTiming::timed) {}

frameStep mainLoop::step(SDL_Joystick* joystick) {
  if (platform::controllerButton(joystick, padButton::start) != 0 &&
      platform::controllerButton(joystick, padButton::select) != 0) {
    platform::traceLine("BANG");
  }
  if (overlay && overlay(joystick)) return frameStep::carryOn;
  const int32_t next = windows.currentWindow().handleInput(joystick);
  if (next == -1) return frameStep::endNow;
  if (next != windows.currentIndex()) windows.switchTo(next);
  return frameStep::carryOn;
}

bool mainLoop::runFrame() {
  return frames.runFrame([this](SDL_Joystick* joystick) { return step(joystick); });
}

void mainLoop::run() {
  frames.run([this](SDL_Joystick* joystick) { return step(joystick); });
}
