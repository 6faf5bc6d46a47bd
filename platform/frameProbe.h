// Timing of main-loop frames for the benchmark in bench/: off unless the environment variable
// WEMBO_FRAME_LOG names a file. When on, every frame that read from the gateway's socket or took
// 16 ms or more appends "<start ns> <end ns> <socket bytes so far> <pause ns> <cpu ns>" to it:
// start and end on CLOCK_MONOTONIC, how long the frame's fixed 10 ms pause really lasted, and the
// CPU time the thread used in the frame. The last two tell a frame made long by its own work from
// one whose pause overslept because the machine did not run the thread in time.
// When off, each hook is one test of a flag.
#pragma once

#include <cstddef>

namespace platform {

// Read once from the environment when the library is loaded.
extern const bool frameProbeOn;

void frameProbeStartFrame();
void frameProbeEndFrame();  // after the frame's screen refresh
void frameProbePauseStart();  // around the frame's fixed pause
void frameProbePauseEnd();
void frameProbeSocketBytes(size_t count);

inline void frameStarts() {
  if (frameProbeOn) frameProbeStartFrame();
}
inline void frameEnds() {
  if (frameProbeOn) frameProbeEndFrame();
}
inline void framePauseStarts() {
  if (frameProbeOn) frameProbePauseStart();
}
inline void framePauseEnds() {
  if (frameProbeOn) frameProbePauseEnd();
}
inline void socketBytesRead(size_t count) {
  if (frameProbeOn) frameProbeSocketBytes(count);
}

}  // namespace platform
