// The program clock, with a fixed value for tests.
#include "platform/clock.h"

#include <SDL.h>

#include <atomic>

namespace platform {
namespace {
std::atomic<bool> fixed{false};
std::atomic<uint32_t> fixedValue{0};
}  // namespace

uint32_t nowMs() { return fixed ? fixedValue.load() : SDL_GetTicks(); }

void setFixedClock(uint32_t ms) {
  fixedValue = ms;
  fixed = true;
}

void advanceFixedClock(uint32_t ms) { fixedValue += ms; }

void useRealClock() { fixed = false; }

bool clockIsFixed() { return fixed; }

}  // namespace platform
