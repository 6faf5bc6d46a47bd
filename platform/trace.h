// The debug trace: one line per event, to standard output unless a test captures it.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Writes one trace line (the line end is added). Line breaks, control bytes and terminal escapes
// in it are written as \xNN (platform/traceText.h), so no text can start a line of its own. On
// standard output the lines are buffered until flushTrace, the program's exit or a crash.
void traceLine(std::string_view line);

// Writes one trace line made of the parts in order, as traceLine would write them joined, without
// joining them first: the lines of a flood of messages cost no copies of the messages.
void traceParts(std::initializer_list<std::string_view> parts);

// Writes out the trace lines buffered so far. Every wait of the program (an idle frame's wait, a
// sleep, a semaphore, a connect) calls it first, so a reader of the trace never waits long for a line.
void flushTrace();

// The short pause of a busy frame calls this instead: its lines go out with those of the next
// few frames, at most busyFlushInterval after the last write. A flood's frames then cost one
// write to the reader every few frames instead of one each (each wakes the reader up).
constexpr std::chrono::milliseconds busyFlushInterval{50};
void flushTraceWhenDue();

// printf-style trace line; the format holds no line end.
void traceFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While one lives, trace lines of this thread are dropped: for work that repeats while nothing
// happens (a cursor blinking), which would otherwise fill the trace with the same lines.
class traceMute {
 public:
  traceMute();
  ~traceMute();
  traceMute(const traceMute&) = delete;
  traceMute& operator=(const traceMute&) = delete;

 private:
  int slot = -1;  // the muted threads' slot it counts in; -1 when all were taken
};

// Where trace lines go; an empty sink restores standard output.
using TraceSink = std::function<void(std::string_view line)>;
void setTraceSink(TraceSink sink);

}  // namespace platform
