// startThread and threadEntry.
#include "Plugins/Common/threadStart.h"

#include <cstdio>
#include <cstring>

namespace {

// What threadEntry copies out of the argument block that sceKernelStartThread is given.
struct threadBlock {
  threadFunction entry;
  void* argument;
};

// Counts every call, even one whose creation fails, so names run pthread1, pthread2 and so on;
// resetThreadCounter sets it back to 0.
int threadCounter = 0;

}  // namespace

int startThread(const threadAttributes* attributes, threadFunction entry, void* argument) {
  const threadAttributes defaults;
  if (attributes == nullptr) attributes = &defaults;
  ++threadCounter;
  char name[32];
  std::snprintf(name, sizeof name, "pthread%d", threadCounter);
  const SceUInt attr = attributes->kind == 10 ? 0 : PSP_THREAD_ATTR_USER;
  const SceUID id = sceKernelCreateThread(name, threadEntry, attributes->priority, attributes->stackSize, attr, nullptr);
  if (id >= 0) {
    threadBlock block{entry, argument};
    sceKernelStartThread(id, sizeof block, &block);
  }
  return 0;
}

int threadEntry(SceSize length, void* block) {
  threadBlock copy{};
  // A missing or short block ends the thread without calling anything.
  if (block == nullptr || length < sizeof copy) return sceKernelExitDeleteThread(0);
  std::memcpy(&copy, block, sizeof copy);
  // A null entry just ends the thread; entry's result is dropped, and the thread always exits with
  // 0.
  if (copy.entry != nullptr) copy.entry(copy.argument);
  return sceKernelExitDeleteThread(0);
}

void resetThreadCounter() { threadCounter = 0; }
