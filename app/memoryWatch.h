// The watch on free memory: every so many frames it asks the platform how much memory is free;
// while that is low, the history gives back its oldest lines; once it is plentiful again, the
// history may grow to its whole budget.
#pragma once

#include <cstdint>
#include <functional>

class memoryWatch {
 public:
  // About a second of busy frames: reading the figure costs a system call on the desktop.
  static constexpr int32_t checkInterval = 100;
  // Below this the plug-in is near the end of what the media application leaves it (a failed
  // allocation ends the application): the history gives back at each check.
  static constexpr int64_t lowBytes = 1 << 20;
  // From this on the history's budget is whole again; between the two nothing changes, so that
  // a figure around one bound does not make the history shrink and grow by turns.
  static constexpr int64_t plentyBytes = 4 << 20;

  memoryWatch(std::function<int64_t()> freeBytes, std::function<void()> giveBack, std::function<void()> restore);

  // Once a frame.
  void frame();

 private:
  std::function<int64_t()> freeBytes;
  std::function<void()> giveBack;
  std::function<void()> restore;
  int32_t framesToCheck = checkInterval;
  bool cutDown = false;  // given back since memory was last plentiful
};
