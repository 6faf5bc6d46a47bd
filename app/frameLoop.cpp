// One frame of any loop of the application, and the loop of frames.
#include "app/frameLoop.h"

#include <utility>

#include "graphics/renderList.h"
#include "platform/controller.h"
#include "platform/frameProbe.h"
#include "platform/trace.h"

frameLoop::frameLoop(SDL_Joystick* joystick, std::function<void()> perFrameWork, frameTiming timing)
    : joystick(joystick), perFrameWork(std::move(perFrameWork)), timing(timing) {}

bool frameLoop::runFrame(const stepFunction& step) {
  const bool timed = timing == frameTiming::timed;
  if (timed) platform::frameStarts();
  platform::controllerFrame();
  if (platform::quitRequested()) {
    end = loopEnd::quitRequested;
    return false;
  }
  end = loopEnd::stepEnded;
  const frameStep outcome = step(joystick);
  if (outcome == frameStep::endNow) return false;
  if (perFrameWork) perFrameWork();
  platform::flushTrace();
  SDL_Delay(10);
  refreshScreen();
  platform::flushTrace();
  if (timed) platform::frameEnds();
  return outcome == frameStep::carryOn;
}

loopEnd frameLoop::run(const stepFunction& step) {
  while (runFrame(step)) {
  }
  return end;
}
