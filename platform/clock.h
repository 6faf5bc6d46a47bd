// The one clock of the program: milliseconds since start (the steady clock underneath), wrapping
// after 49 days.
// Tests fix it so that time-outs, blinking and sweeps are checked without sleeping.
#pragma once

#include <cstdint>

namespace platform {

uint32_t nowMs();

// Test seam: from now on nowMs() returns the given value until changed or released.
void setFixedClock(uint32_t ms);
void advanceFixedClock(uint32_t ms);
void useRealClock();
// Whether a test fixed the clock (time then moves only when the test moves it).
bool clockIsFixed();

}  // namespace platform
