// Asking for the free memory figure now and then, and acting on it.
#include "app/memoryWatch.h"

#include <utility>

memoryWatch::memoryWatch(std::function<int64_t()> freeBytes, std::function<void()> giveBack,
                         std::function<void()> restore)
    : freeBytes(std::move(freeBytes)), giveBack(std::move(giveBack)), restore(std::move(restore)) {}

void memoryWatch::frame() {
  if (--framesToCheck > 0) return;
  framesToCheck = checkInterval;
  const int64_t free = freeBytes();
  if (free < lowBytes) {
    cutDown = true;
    giveBack();
  } else if (free >= plentyBytes && cutDown) {
    cutDown = false;
    restore();
  }
}
