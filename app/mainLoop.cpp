// The main loop's step: start and select together write "BANG"; the current window names the
// window to make current (or quits) and the window manager switches to it.
#include "app/mainLoop.h"

#include <utility>

#include "platform/frameProbe.h"
#include "platform/trace.h"

mainLoop::mainLoop(windowManager& windows, std::function<void()> perFrameWork)
    : windows(windows), frames(std::move(perFrameWork), frameTiming::timed) {}

frameStep mainLoop::step(const padFrame& pad) {
  if (pad.held(padButton::start) && pad.held(padButton::select)) platform::traceLine("BANG");
  if (overlay && overlay(pad)) return frameStep::carryOn;
  const windowName next = windows.currentWindow().handleInput(pad);
  if (next == windowName::quit) return frameStep::endNow;
  if (next != windows.currentName()) windows.switchTo(next);
  return frameStep::carryOn;
}

bool mainLoop::runFrame() {
  return frames.runFrame([this](const padFrame& pad) { return step(pad); });
}

void mainLoop::run() {
  frames.run([this](const padFrame& pad) { return step(pad); });
}
