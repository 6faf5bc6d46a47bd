// The one clock of the program: milliseconds since start (the steady clock underneath), wrapping
// after 49 days.
// Tests fix it so that time-outs, blinking and sweeps are checked without sleeping.
#pragma once

#include <cstdint>

namespace platform {

uint32_t nowMs();

// The local time of day in minutes (0-1439), for the times shown on lines. Pinned by the
// environment variable WEMBO_WALL_CLOCK=HH:MM (runs whose pictures are compared), and derived
// from the fixed clock while a test fixes it.
uint32_t minuteOfDay();

// Test seam: from now on nowMs() returns the given value until changed or released.
void setFixedClock(uint32_t ms);
void advanceFixedClock(uint32_t ms);
void useRealClock();
// Whether a test fixed the clock (time then moves only when the test moves it).
bool clockIsFixed();

}  // namespace platform
