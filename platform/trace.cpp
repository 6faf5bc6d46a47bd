// The debug trace sink.
#include "platform/trace.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace platform {
namespace {
TraceSink& currentSink() {
  static TraceSink sink;
  return sink;
}
thread_local int muteDepth = 0;
}  // namespace

traceMute::traceMute() { ++muteDepth; }
traceMute::~traceMute() { --muteDepth; }

void traceLine(std::string_view line) {
  if (muteDepth > 0) return;
  if (currentSink()) {
    currentSink()(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void traceFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> buffer(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
  if (length > 0) std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  traceLine(std::string_view(buffer.data(), length > 0 ? static_cast<size_t>(length) : 0));
}

void setTraceSink(TraceSink sink) { currentSink() = std::move(sink); }

}  // namespace platform
