// The program clock, with a fixed value for tests.
#include "platform/clock.h"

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

void setFixedClock(uint32_t ms) {
  fixedValue = ms;
  fixed = true;
}

void advanceFixedClock(uint32_t ms) { fixedValue += ms; }

void useRealClock() { fixed = false; }

bool clockIsFixed() { return fixed; }

}  // namespace platform
