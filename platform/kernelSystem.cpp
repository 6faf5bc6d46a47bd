// Kernel sleeps, free memory and the module's exit handlers.
#include <malloc.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/kernel.h"
#include "platform/trace.h"

namespace {

struct exitHandlers {
  std::mutex lock;
  std::vector<void (*)()> handlers;
};

exitHandlers& registeredHandlers() {
  static exitHandlers* instance = new exitHandlers;
  return *instance;
}

}  // namespace

int sceKernelDelayThread(SceUInt delay) {
  platform::flushTrace();
  std::this_thread::sleep_for(std::chrono::microseconds(delay));
  return 0;
}

// Sleeps exactly as the plain call does; no callbacks are run here.
int sceKernelDelayThreadCB(SceUInt delay) { return sceKernelDelayThread(delay); }

int sceKernelTotalFreeMemSize() {
  std::FILE* file = std::fopen("/proc/meminfo", "r");
  // If the file cannot be opened, or it has no MemAvailable line, the result is 0.
  if (file == nullptr) return 0;
  char line[256];
  long long kilobytes = -1;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    // Stops at the first line that matches; the figure is in kB.
    if (std::sscanf(line, "MemAvailable: %lld kB", &kilobytes) == 1) break;
  }
  std::fclose(file);
  // Example: 1000 kB gives 1024000 bytes, while 3000000 kB is at least INT_MAX / 1024 (2097151)
  // and gives INT_MAX.
  if (kilobytes < 0) return 0;
  // The console reports an int; a desktop has more, so the figure stops at INT_MAX.
  return kilobytes >= INT_MAX / 1024 ? INT_MAX : static_cast<int>(kilobytes * 1024);
}

namespace platform {

void registerModuleExitHandler(void (*handler)()) {
  // Null handlers are dropped, so a later run never calls through a null pointer.
  if (handler == nullptr) return;
  exitHandlers& h = registeredHandlers();
  std::lock_guard<std::mutex> guard(h.lock);
  h.handlers.push_back(handler);
}

void runModuleExitHandlers() {
  std::vector<void (*)()> handlers;
  {
    exitHandlers& h = registeredHandlers();
    std::lock_guard<std::mutex> guard(h.lock);
    // The swap empties the shared list under the lock. Handlers then run without the lock held,
    // and any they register wait for a later run.
    handlers.swap(h.handlers);
  }
  // Handlers run last registered first.
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) (*it)();
}

void releaseFreeHeapPages() { malloc_trim(0); }

}  // namespace platform
