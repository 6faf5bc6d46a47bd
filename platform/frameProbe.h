// Timing of main-loop frames for the benchmark in bench/: off unless the environment variable
// WEMBO_FRAME_LOG names a file. When on, every frame that read from the gateway's socket or took
// 16 ms or more appends "<start ns> <end ns> <socket bytes so far>" (CLOCK_MONOTONIC) to it.
// When off, each hook is one test of a flag.
#pragma once

#include <cstddef>

namespace platform {

// Read once from the environment when the library is loaded.
extern const bool frameProbeOn;

void frameProbeStartFrame();
void frameProbeEndFrame();  // after the frame's screen refresh
void frameProbeSocketBytes(size_t count);

inline void frameStarts() {
  if (frameProbeOn) frameProbeStartFrame();
}
inline void frameEnds() {
  if (frameProbeOn) frameProbeEndFrame();
}
inline void socketBytesRead(size_t count) {
  if (frameProbeOn) frameProbeSocketBytes(count);
}

}  // namespace platform
