// Kernel threads on std::thread: a table of thread records and a count of running threads.

#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/kernel.h"
#include "platform/trace.h"

namespace {

constexpr int mainThreadPriority = 32;

struct threadRecord {
  SceKernelThreadInfo info{};
  SceKernelThreadEntry entry = nullptr;
  bool started = false;
  bool deleteOnEnd = false;
  std::thread::id runner;  // the desktop thread running it, while it runs
};

// Never destroyed: detached threads may still be leaving when the process ends.
struct threadTable {
  std::mutex lock;
  std::condition_variable changed;
  std::map<SceUID, threadRecord> threads;
  SceUID nextId = 1;
  int running = 0;
};

threadTable& table() {
  static threadTable* instance = new threadTable;
  return *instance;
}

// The record of the calling thread, found by its desktop thread id (no thread-local storage: a
// console module loader may refuse a module with a TLS segment); end() for a thread the kernel
// did not start. Called with the table locked; the table holds a few threads.
std::map<SceUID, threadRecord>::iterator callingThread(threadTable& t) {
  const std::thread::id self = std::this_thread::get_id();
  for (auto it = t.threads.begin(); it != t.threads.end(); ++it) {
    if (it->second.started && it->second.runner == self) return it;
  }
  return t.threads.end();
}

void runThread(SceUID id, SceKernelThreadEntry entry, std::vector<char> block, SceSize args) {
  threadTable& t = table();
  {
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.threads.find(id);
    if (it != t.threads.end()) it->second.runner = std::this_thread::get_id();
  }
  entry(args, args == 0 ? nullptr : block.data());
  platform::flushTrace();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.threads.find(id);
  if (it != t.threads.end()) {
    it->second.runner = std::thread::id();
    // A thread that returns without exit-and-delete stays known, dormant, as on the console.
    if (it->second.deleteOnEnd) {
      t.threads.erase(it);
    } else {
      it->second.started = false;
    }
  }
  --t.running;
  t.changed.notify_all();
}

}  // namespace

SceUID sceKernelCreateThread(const char* name, SceKernelThreadEntry entry, int initPriority, int stackSize,
                             SceUInt attr, SceKernelThreadOptParam* /*option*/) {
  if (name == nullptr || entry == nullptr || initPriority < 1 || initPriority > 126 || stackSize < 0x200) {
    return kernelErrorIllegalArgument;
  }
  threadRecord record;
  std::strncpy(record.info.name, name, sizeof record.info.name - 1);
  record.info.attr = attr;
  record.info.initPriority = initPriority;
  record.info.currentPriority = initPriority;
  record.info.stackSize = stackSize;
  record.entry = entry;
  threadTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  const SceUID id = t.nextId++;
  t.threads.emplace(id, record);
  return id;
}

int sceKernelStartThread(SceUID thid, SceSize args, void* argp) {
  if (args != 0 && argp == nullptr) return kernelErrorIllegalArgument;
  // One spare NUL after the copy, so that strings in the block always end inside it.
  std::vector<char> block(static_cast<size_t>(args) + 1, '\0');
  if (args != 0) std::memcpy(block.data(), argp, args);
  threadTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.threads.find(thid);
  if (it == t.threads.end()) return kernelErrorUnknownThread;
  if (it->second.started) return kernelErrorNotDormant;
  it->second.started = true;
  ++t.running;
  std::thread(runThread, thid, it->second.entry, std::move(block), args).detach();
  return 0;
}

int sceKernelExitDeleteThread(int /*status*/) {
  threadTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = callingThread(t);
  if (it == t.threads.end()) return kernelErrorNotKernelThread;
  it->second.deleteOnEnd = true;
  return 0;
}

int sceKernelGetThreadCurrentPriority() {
  threadTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = callingThread(t);
  return it == t.threads.end() ? mainThreadPriority : it->second.info.currentPriority;
}

SceUID sceKernelGetThreadId() {
  threadTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = callingThread(t);
  return it == t.threads.end() ? 0 : it->first;
}

int sceKernelReferThreadStatus(SceUID thid, SceKernelThreadInfo* info) {
  if (info == nullptr) return kernelErrorIllegalArgument;
  threadTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = thid == 0 ? callingThread(t) : t.threads.find(thid);
  if (it == t.threads.end()) return kernelErrorUnknownThread;
  *info = it->second.info;
  return 0;
}

namespace platform {

int runningKernelThreads() {
  threadTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.running;
}

bool waitForKernelThreads(int count, uint32_t timeoutMs, const std::function<bool()>& orWhen) {
  threadTable& t = table();
  std::unique_lock<std::mutex> guard(t.lock);
  return t.changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                            [&] { return t.running <= count || (orWhen && orWhen()); });
}

void wakeKernelThreadWaiters() {
  threadTable& t = table();
  // Under the lock, so that a waiter between its look and its sleep cannot miss it.
  std::lock_guard<std::mutex> guard(t.lock);
  t.changed.notify_all();
}

}  // namespace platform
