// One frame of any loop of the application, and the loop of frames.
#include "app/frameLoop.h"

#include <utility>

#include "graphics/renderList.h"
#include "platform/controller.h"

frameLoop::frameLoop(SDL_Joystick* joystick, std::function<void()> perFrameWork)
    : joystick(joystick), perFrameWork(std::move(perFrameWork)) {}

bool frameLoop::runFrame(const stepFunction& step) {
  platform::controllerFrame();
  if (platform::quitRequested()) {
    end = loopEnd::quitRequested;
    return false;
  }
  end = loopEnd::stepEnded;
  const frameStep outcome = step(joystick);
  if (outcome == frameStep::endNow) return false;
  if (perFrameWork) perFrameWork();
  SDL_Delay(10);
  refreshScreen();
  return outcome == frameStep::carryOn;
}

loopEnd frameLoop::run(const stepFunction& step) {
  while (runFrame(step)) {
  }
  return end;
}
