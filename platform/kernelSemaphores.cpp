// Kernel semaphores: counting semaphores whose deletion wakes every waiter.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "platform/kernel.h"
#include "platform/trace.h"

namespace {

// Holds one semaphore's state. Its count, maximum and deleted flag are read and changed only while
// lock is held.
struct semaphore {
  std::mutex lock;
  std::condition_variable changed;
  int count = 0;
  int maximum = 0;
  bool deleted = false;
};

// Never destroyed, like the thread table.
struct semaphoreTable {
  std::mutex lock;
  std::map<SceUID, std::shared_ptr<semaphore>> semaphores;
  SceUID nextId = 1;
};

semaphoreTable& table() {
  static semaphoreTable* instance = new semaphoreTable;
  return *instance;
}

// Returns shared ownership, so a semaphore that another thread deletes meanwhile stays alive while
// this caller uses it. Returns null for an unknown id.
std::shared_ptr<semaphore> find(SceUID id) {
  semaphoreTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.semaphores.find(id);
  return it == t.semaphores.end() ? nullptr : it->second;
}

}  // namespace

SceUID sceKernelCreateSema(const char* /*name*/, SceUInt /*attr*/, int initVal, int maxVal,
                           SceKernelSemaOptParam* /*option*/) {
  // Example: initVal 2 with maxVal 1 is refused, while initVal 0 with maxVal 1 makes a semaphore
  // that starts empty and holds at most one.
  if (initVal < 0 || maxVal < 1 || initVal > maxVal) return kernelErrorIllegalArgument;
  auto created = std::make_shared<semaphore>();
  created->count = initVal;
  created->maximum = maxVal;
  semaphoreTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  // Ids start at 1 and are never handed out twice, so a deleted id stays unknown.
  const SceUID id = t.nextId++;
  t.semaphores.emplace(id, std::move(created));
  return id;
}

int sceKernelWaitSema(SceUID semaid, int signal, SceUInt* timeout) {
  std::shared_ptr<semaphore> s = find(semaid);
  if (s == nullptr) return kernelErrorUnknownSemaphore;
  // count never exceeds maximum, so a request above it could never be met.
  if (signal < 1 || signal > s->maximum) return kernelErrorIllegalArgument;
  platform::flushTrace();
  std::unique_lock<std::mutex> guard(s->lock);
  // Deletion also satisfies the wait, so sleepers leave instead of waiting on a semaphore that is
  // gone.
  auto ready = [&] { return s->deleted || s->count >= signal; };
  if (timeout == nullptr) {
    s->changed.wait(guard, ready);
  } else if (!s->changed.wait_for(guard, std::chrono::microseconds(*timeout), ready)) {
    return kernelErrorWaitTimeout;
  }
  if (s->deleted) return kernelErrorWaitDelete;
  s->count -= signal;
  return 0;
}

int sceKernelSignalSema(SceUID semaid, int signal) {
  std::shared_ptr<semaphore> s = find(semaid);
  if (s == nullptr) return kernelErrorUnknownSemaphore;
  std::lock_guard<std::mutex> guard(s->lock);
  // Example: with count 3 and maximum 5, a signal of 3 would make 6, so it is refused and nothing
  // changes.
  if (signal < 1 || s->count + signal > s->maximum) return kernelErrorIllegalArgument;
  s->count += signal;
  // Every waiter is woken because each asks for its own amount and must check again.
  s->changed.notify_all();
  return 0;
}

int sceKernelDeleteSema(SceUID semaid) {
  std::shared_ptr<semaphore> s;
  {
    semaphoreTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.semaphores.find(semaid);
    if (it == t.semaphores.end()) return kernelErrorUnknownSemaphore;
    // The semaphore leaves the table before it is marked deleted, so new callers get the unknown
    // error, and current waiters keep their own pointer.
    s = std::move(it->second);
    t.semaphores.erase(it);
  }
  std::lock_guard<std::mutex> guard(s->lock);
  s->deleted = true;
  s->changed.notify_all();
  return 0;
}
