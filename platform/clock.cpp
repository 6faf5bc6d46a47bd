// The program clock, with a fixed value for tests.
#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <atomic>
#include <chrono>

namespace platform {
namespace {
std::atomic<bool> fixed{false};
std::atomic<uint32_t> fixedValue{0};
// The steady clock from the library's loading on, as SDL's tick count runs from its start; it
// needs no SDL, so the layers without SDL keep their one clock.
const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
}  // namespace

uint32_t nowMs() {
  if (fixed) return fixedValue.load();
  const auto since = std::chrono::steady_clock::now() - started;
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

uint32_t minuteOfDay() {
  if (fixed) return (fixedValue / 60000) % 1440;
  if (const char* pinned = std::getenv("WEMBO_WALL_CLOCK")) {
    unsigned hours = 0, minutes = 0;
    if (std::sscanf(pinned, "%2u:%2u", &hours, &minutes) == 2 && hours < 24 && minutes < 60) return hours * 60 + minutes;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return 0;
  return static_cast<uint32_t>(local.tm_hour * 60 + local.tm_min);
}

void setFixedClock(uint32_t ms) {
  fixedValue = ms;
  fixed = true;
}

void advanceFixedClock(uint32_t ms) { fixedValue += ms; }

void useRealClock() { fixed = false; }

bool clockIsFixed() { return fixed; }

}  // namespace platform
