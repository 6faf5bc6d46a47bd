// The idle wait at the end of a frame: poll() on the watched sockets, the desktop's event
// connection and a self-pipe that quit requests write to, for at most the next deadline.
#include "platform/frameWake.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/desktopEvents.h"
#include "platform/quitRequest.h"
#include "platform/trace.h"

namespace platform {
namespace {

// The self-pipe exists from the library's loading on, so that a signal handler can always write.
struct wakePipe {
  int readEnd = -1;
  int writeEnd = -1;
  wakePipe() {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
      readEnd = ends[0];
      writeEnd = ends[1];
    }
  }
};
const wakePipe selfPipe;

struct frameMarks {
  std::mutex lock;
  bool busy = false;
  bool backlog = false;
  std::optional<uint32_t> deadline;
  std::vector<int> watched;
};
frameMarks marks;

std::atomic<uint32_t> capMs{idleCapMs};
// 32 bits: a 32-bit console has no lock-free 64-bit atomic (the count is read as a difference).
std::atomic<uint32_t> waits{0};

// Whether a is earlier than b on the wrapping 32-bit millisecond clock.
bool earlier(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

void drainSelfPipe() {
  char bytes[64];
  while (selfPipe.readEnd >= 0 && ::read(selfPipe.readEnd, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void frameBusy() {
  std::lock_guard<std::mutex> guard(marks.lock);
  marks.busy = true;
}

void frameBacklog() {
  std::lock_guard<std::mutex> guard(marks.lock);
  marks.busy = true;
  marks.backlog = true;
}

bool frameHasBacklog() {
  std::lock_guard<std::mutex> guard(marks.lock);
  return marks.backlog;
}

void wakeBy(uint32_t atMs) {
  std::lock_guard<std::mutex> guard(marks.lock);
  if (!marks.deadline || earlier(atMs, *marks.deadline)) marks.deadline = atMs;
}

void watchReadable(int fd) {
  if (fd < 0) return;
  std::lock_guard<std::mutex> guard(marks.lock);
  if (std::find(marks.watched.begin(), marks.watched.end(), fd) == marks.watched.end()) marks.watched.push_back(fd);
}

void unwatchReadable(int fd) {
  std::lock_guard<std::mutex> guard(marks.lock);
  marks.watched.erase(std::remove(marks.watched.begin(), marks.watched.end(), fd), marks.watched.end());
}

void endFrame() {
  std::vector<pollfd> descriptors;
  int timeoutMs = 0;
  {
    std::lock_guard<std::mutex> guard(marks.lock);
    const bool busy = marks.busy;
    const std::optional<uint32_t> deadline = marks.deadline;
    marks.busy = false;
    marks.backlog = false;
    marks.deadline.reset();
    if (busy || clockIsFixed()) return;
    timeoutMs = static_cast<int>(capMs.load());
    if (deadline) {
      const int32_t left = static_cast<int32_t>(*deadline - nowMs());
      if (left <= 0) return;
      timeoutMs = std::min(timeoutMs, static_cast<int>(left));
    }
    for (int fd : marks.watched) descriptors.push_back({fd, POLLIN, 0});
  }
  // A wake-up written before this point (a quit already seen) must not cut the next wait short;
  // one written after it ends the wait.
  drainSelfPipe();
  if (desktopEventsWaiting() || quitRequested()) return;
  if (selfPipe.readEnd >= 0) descriptors.push_back({selfPipe.readEnd, POLLIN, 0});
  const int desktop = desktopEventDescriptor();
  if (desktop >= 0) descriptors.push_back({desktop, POLLIN, 0});
  ++waits;
  flushTrace();
  // An interrupted wait ends like any other: the next frame looks at what the signal did.
  ::poll(descriptors.data(), descriptors.size(), timeoutMs);
}

void setIdleCapMs(uint32_t ms) { capMs = ms; }

void wakeIdleWait() {
  if (selfPipe.writeEnd < 0) return;
  const char byte = 1;
  // A full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t written = ::write(selfPipe.writeEnd, &byte, 1);
}

uint32_t idleWaitCount() { return waits; }

std::optional<uint32_t> frameDeadline() {
  std::lock_guard<std::mutex> guard(marks.lock);
  return marks.deadline;
}

void forgetFrameMarks() {
  std::lock_guard<std::mutex> guard(marks.lock);
  marks.busy = false;
  marks.backlog = false;
  marks.deadline.reset();
}

bool frameIsBusy() {
  std::lock_guard<std::mutex> guard(marks.lock);
  return marks.busy;
}

}  // namespace platform
