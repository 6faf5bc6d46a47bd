// The frame log of the benchmark: buffered writes, so a frame costs one formatted line and three
// clock reads at most.
#include "platform/frameProbe.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

namespace platform {
namespace {

const char* const logVariable = "WEMBO_FRAME_LOG";
// A frame this long is logged even without socket input: it is one the benchmark looks for.
constexpr uint64_t slowFrameNs = 16'000'000;

uint64_t clockNs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t monotonicNs() { return clockNs(CLOCK_MONOTONIC); }
uint64_t threadCpuNs() { return clockNs(CLOCK_THREAD_CPUTIME_ID); }

// Writes value in decimal at out; returns the end of the digits.
char* decimal(char* out, uint64_t value) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

class frameLog {
 public:
  frameLog() {
    const char* path = std::getenv(logVariable);
    if (path == nullptr || *path == '\0') return;
    file = std::fopen(path, "w");
    if (file == nullptr) std::fprintf(stderr, "frame log: cannot open %s\n", path);
  }
  ~frameLog() {
    if (file != nullptr) std::fclose(file);
  }
  frameLog(const frameLog&) = delete;
  frameLog& operator=(const frameLog&) = delete;

  void start() {
    startNs = monotonicNs();
    startCpuNs = threadCpuNs();
    pauseNs = 0;
    bytesAtStart = bytesSoFar;
  }
  void pauseStarts() { pauseStartNs = monotonicNs(); }
  void pauseEnds() { pauseNs = monotonicNs() - pauseStartNs; }
  void end() {
    const uint64_t endNs = monotonicNs();
    if (file == nullptr || startNs == 0) return;
    if (bytesSoFar == bytesAtStart && endNs - startNs < slowFrameNs) return;
    const uint64_t cpuNs = threadCpuNs() - startCpuNs;
    // Formatted by hand: a flood logs every frame, and printf's machinery was most of the cost.
    char line[5 * 21];
    char* at = line;
    for (const uint64_t value : {startNs, endNs, bytesSoFar, pauseNs}) {
      at = decimal(at, value);
      *at++ = ' ';
    }
    at = decimal(at, cpuNs);
    *at++ = '\n';
    std::fwrite(line, 1, static_cast<size_t>(at - line), file);
  }
  void add(size_t count) { bytesSoFar += count; }

 private:
  std::FILE* file = nullptr;
  uint64_t startNs = 0;
  uint64_t startCpuNs = 0;
  uint64_t pauseStartNs = 0;
  uint64_t pauseNs = 0;
  uint64_t bytesAtStart = 0;
  uint64_t bytesSoFar = 0;
};

frameLog& theLog() {
  static frameLog log;
  return log;
}

bool variableSet() {
  const char* path = std::getenv(logVariable);
  return path != nullptr && *path != '\0';
}

}  // namespace

const bool frameProbeOn = variableSet();

void frameProbeStartFrame() { theLog().start(); }
void frameProbeEndFrame() { theLog().end(); }
void frameProbePauseStart() { theLog().pauseStarts(); }
void frameProbePauseEnd() { theLog().pauseEnds(); }
void frameProbeSocketBytes(size_t count) { theLog().add(count); }

}  // namespace platform
