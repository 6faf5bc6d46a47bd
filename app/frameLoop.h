// The frame every loop of the application runs: read the controller once (this frame's presses,
// releases and holds, platform/padFrame.h), let the loop's step act on them, do
// the per-frame work, wait 10 ms, refresh the screen; then, when the frame did nothing, sleep until
// something is due (platform/frameWake.h). The main loop and the first-run registration loop differ
// only in their step.
#pragma once

#include <SDL.h>

#include <functional>

#include "platform/padFrame.h"

// What a step tells the frame.
enum class frameStep {
  carryOn,      // finish this frame and run the next
  lastFrame,    // finish this frame, then end the loop
  endNow,       // end the loop at once: no per-frame work, no wait, no refresh
};

// Whether the frames are timed for the benchmark's frame log (platform/frameProbe.h): the main
// loop's are.
enum class frameTiming { untimed, timed };

// How a loop ended.
enum class loopEnd {
  quitRequested,  // a closed window, a signal or the end of a script, seen before the step acted
  stepEnded,      // the step said lastFrame or endNow
};

class frameLoop {
 public:
  using stepFunction = std::function<frameStep(const padFrame&)>;

  // perFrameWork (may be empty) runs after the step of every finished frame: the gateway's poll.
  explicit frameLoop(std::function<void()> perFrameWork, frameTiming timing = frameTiming::untimed);

  // One frame; true when the loop goes on.
  bool runFrame(const stepFunction& step);
  // Runs frames until one ends the loop.
  loopEnd run(const stepFunction& step);

 private:
  std::function<void()> perFrameWork;
  frameTiming timing;
  loopEnd end = loopEnd::stepEnded;
};
