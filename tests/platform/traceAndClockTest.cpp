// The trace sink and the test clock.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/trace.h"
#include "tests/support/traceCapture.h"

TEST(trace, a_captured_trace_holds_each_line_once_and_formats_printf_style) {
  traceCapture capture;
  platform::traceLine("<GUI>");
  platform::traceFormat("pressed: %i %i", 3, 4);
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0], "<GUI>");
  EXPECT_EQ(capture.lines()[1], "pressed: 3 4");
}

TEST(clock, a_fixed_clock_returns_its_value_until_advanced) {
  platform::setFixedClock(1000);
  EXPECT_EQ(platform::nowMs(), 1000u);
  platform::advanceFixedClock(20001);
  EXPECT_EQ(platform::nowMs(), 21001u);
  platform::useRealClock();
}
