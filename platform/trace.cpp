// The debug trace sink. Lines to standard output gather in its buffer and go out together when
// the program is about to wait (flushTrace; the pauses of busy frames every few frames), instead of
// one write per line; the process's owner sizes that buffer and writes it out at exit and on a
// crash (processSettings.h).
#include "platform/trace.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/traceText.h"

namespace platform {
namespace {
TraceSink& currentSink() {
  static TraceSink sink;
  return sink;
}

// Set by every line written to standard output, cleared by the flush that writes it out.
std::atomic<bool> unflushed{false};
// When the last flush that wrote something began, in steady-clock milliseconds. 32 bits, read
// only as a difference of less than 24 days: a 32-bit console has no lock-free 64-bit atomic.
std::atomic<uint32_t> lastWrittenOutMs{0};
uint32_t msNow() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The threads whose lines are muted now, each with its depth: a few slots under a lock instead of
// thread-local storage, which a console module loader may refuse. While no slot is in use (nearly
// always), a line is written without taking the lock.
struct muteSlot {
  std::thread::id thread;
  int depth = 0;
};
std::mutex muteLock;
muteSlot muteSlots[4];
std::atomic<int> mutedThreads{0};

bool mutedHere() {
  if (mutedThreads.load(std::memory_order_acquire) == 0) return false;
  const std::thread::id self = std::this_thread::get_id();
  std::lock_guard<std::mutex> guard(muteLock);
  for (const muteSlot& slot : muteSlots) {
    if (slot.depth > 0 && slot.thread == self) return true;
  }
  return false;
}

// The part as the trace may hold it: in place when it is safe, else escaped into spare.
std::string_view safePart(std::string_view part, std::string& spare) {
  if (traceSafe(part)) return part;
  spare.clear();
  appendTraceSafe(spare, part);
  return spare;
}
}  // namespace

traceMute::traceMute() {
  const std::thread::id self = std::this_thread::get_id();
  std::lock_guard<std::mutex> guard(muteLock);
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(std::size(muteSlots)); ++i) {
    if (muteSlots[i].depth > 0 && muteSlots[i].thread == self) {
      chosen = i;
      break;
    }
    if (chosen < 0 && muteSlots[i].depth == 0) chosen = i;
  }
  // More muting threads than slots: this one's lines are written (a longer trace, nothing lost).
  if (chosen < 0) return;
  slot = chosen;
  muteSlot& mine = muteSlots[chosen];
  if (mine.depth++ == 0) {
    mine.thread = self;
    mutedThreads.fetch_add(1, std::memory_order_release);
  }
}

traceMute::~traceMute() {
  if (slot < 0) return;
  std::lock_guard<std::mutex> guard(muteLock);
  if (--muteSlots[slot].depth == 0) {
    muteSlots[slot].thread = std::thread::id();
    mutedThreads.fetch_sub(1, std::memory_order_release);
  }
}

void traceLine(std::string_view line) { traceParts({line}); }

void traceParts(std::initializer_list<std::string_view> parts) {
  if (mutedHere()) return;
  std::string spare;
  if (currentSink()) {
    if (parts.size() == 1) {
      currentSink()(safePart(*parts.begin(), spare));
      return;
    }
    std::string line;
    for (std::string_view part : parts) appendTraceSafe(line, part);
    currentSink()(line);
    return;
  }
  // One locked write of the whole line, so that lines of two threads never mix.
  flockfile(stdout);
  for (std::string_view part : parts) {
    const std::string_view safe = safePart(part, spare);
    fwrite_unlocked(safe.data(), 1, safe.size(), stdout);
  }
  fputc_unlocked('\n', stdout);
  funlockfile(stdout);
  unflushed.store(true, std::memory_order_release);
}

void flushTrace() {
  // The frames of a quiet session call this twice each without a line to write.
  if (!unflushed.exchange(false, std::memory_order_acq_rel)) return;
  lastWrittenOutMs.store(msNow(), std::memory_order_relaxed);
  std::fflush(stdout);
}

void flushTraceWhenDue() {
  if (!unflushed.load(std::memory_order_acquire)) return;
  const uint32_t sinceMs = msNow() - lastWrittenOutMs.load(std::memory_order_relaxed);
  if (std::chrono::milliseconds(sinceMs) >= busyFlushInterval) flushTrace();
}

void traceFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // Most lines fit on the stack; a longer one is formatted again into a buffer of its size.
  char text[256];
  const int length = std::vsnprintf(text, sizeof text, format, copy);
  va_end(copy);
  if (length < 0) {
    va_end(args);
    traceLine({});
    return;
  }
  if (static_cast<size_t>(length) < sizeof text) {
    va_end(args);
    traceLine(std::string_view(text, static_cast<size_t>(length)));
    return;
  }
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  traceLine(std::string_view(buffer.data(), static_cast<size_t>(length)));
}

void setTraceSink(TraceSink sink) { currentSink() = std::move(sink); }

}  // namespace platform
