// When the next frame of the main loop starts. A frame in which something happened is followed
// after the plain 10 ms pause, as always. A frame that did nothing and has nothing due sleeps on
// until there is something to do: bytes on a watched socket, desktop input, a quit request, the
// earliest deadline a time-based behaviour gave during the frame, or a safety cap. A handheld's
// battery lives on that sleep; the console port implements the wait with its own primitives.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// During a frame: something happened (bytes read, input, a drawing, a pending script step), so
// the next frame follows after the plain pause.
void frameBusy();
// During a frame: work was left for the next one (bytes still waiting to be read after the read
// budget), so the next frame follows at once, without the plain pause.
void frameBacklog();
bool frameHasBacklog();
// During a frame: a time-based behaviour is due at atMs (program clock, platform/clock.h); an
// idle wait ends then. A deadline already past keeps the plain pause.
void wakeBy(uint32_t atMs);

// Data arriving on fd ends an idle wait (the gateway's socket), until it is unwatched.
void watchReadable(int fd);
void unwatchReadable(int fd);

// The end of every frame, after its pause and its refresh: returns at once when the frame was busy
// or a deadline is due, else writes out the trace (platform/trace.h) and waits as described above.
// Forgets the frame's marks either way.
// With a fixed program clock (tests drive the time) it never waits.
void endFrame();

// The longest idle wait, and the test seam that shortens it.
constexpr uint32_t idleCapMs = 1000;
void setIdleCapMs(uint32_t ms);

// Makes a pending or future idle wait return (a quit request; safe in a signal handler).
void wakeIdleWait();

// Test seams: how many idle waits ran (each one that did not return at once; the count wraps);
// the earliest deadline given so far in the running frame, and whether the frame is marked busy.
uint32_t idleWaitCount();
std::optional<uint32_t> frameDeadline();
bool frameIsBusy();
void forgetFrameMarks();

}  // namespace platform
