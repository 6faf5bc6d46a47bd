// One frame of any loop of the application, and the loop of frames.
#include "app/frameLoop.h"

#include <utility>

#include "graphics/renderList.h"
#include "platform/controller.h"
#include "platform/frameProbe.h"
#include "platform/frameWake.h"
#include "platform/trace.h"

frameLoop::frameLoop(std::function<void()> perFrameWork, frameTiming timing)
    : perFrameWork(std::move(perFrameWork)), timing(timing) {}

bool frameLoop::runFrame(const stepFunction& step) {
  const bool timed = timing == frameTiming::timed;
  if (timed) platform::frameStarts();
  platform::controllerFrame();
  // Read in every frame, also one that ends here: a press is new against the frame just before.
  const padFrame pad = platform::readPadFrame();
  if (platform::quitRequested()) {
    end = loopEnd::quitRequested;
    return false;
  }
  end = loopEnd::stepEnded;
  const frameStep outcome = step(pad);
  if (outcome == frameStep::endNow) return false;
  if (perFrameWork) perFrameWork();
  platform::flushTraceWhenDue();
  if (timed) platform::framePauseStarts();
  // A backlog is drained at the speed of the processing, not of the frame pace.
  if (!platform::frameHasBacklog()) SDL_Delay(10);
  if (timed) platform::framePauseEnds();
  if (refreshScreen()) platform::frameBusy();
  if (timed) platform::frameEnds();
  if (outcome != frameStep::carryOn) {
    platform::flushTrace();
    return false;
  }
  // A frame that did nothing sleeps on here until there is something to do, its trace written
  // first; a busy frame's trace goes out with that of the next few frames, before a later pause.
  platform::endFrame();
  return true;
}

loopEnd frameLoop::run(const stepFunction& step) {
  while (runFrame(step)) {
  }
  return end;
}
