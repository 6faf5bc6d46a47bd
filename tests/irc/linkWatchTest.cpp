// The liveness rule: when silence after a keep-alive means the link is gone, on the test clock.
#include <gtest/gtest.h>

#include <vector>

#include "irc/linkWatch.h"
#include "platform/clock.h"

namespace {

enum class happening { arrival, keepAlive };

struct moment {
  uint32_t atMs;
  happening what;
};

struct row {
  const char* what;
  uint32_t startMs;
  std::vector<moment> moments;  // times after startMs
  uint32_t checkAtMs;           // after startMs
  bool lost;
  uint32_t unansweredMs;
};

constexpr uint32_t limit = linkWatch::answerLimitMs;

class linkWatchTest : public testing::Test {
 protected:
  void TearDown() override { platform::useRealClock(); }
};

}  // namespace

TEST_F(linkWatchTest, the_link_is_lost_only_when_nothing_answered_a_keep_alive_in_time) {
  const row rows[] = {
      {"a silent gateway that was never asked is not lost", 5000, {}, 600000, false, 0},
      {"silence for ten minutes after the last line, never asked", 5000, {{0, happening::arrival}}, 600000, false, 0},
      {"an unanswered keep-alive at the limit", 5000, {{0, happening::keepAlive}}, limit, false, limit},
      {"an unanswered keep-alive one millisecond past the limit", 5000, {{0, happening::keepAlive}}, limit + 1, true,
       limit + 1},
      {"an answer just before the limit", 5000, {{0, happening::keepAlive}, {limit - 1, happening::arrival}},
       10 * limit, false, 0},
      {"any arrival counts as an answer, not only the PONG", 5000,
       {{0, happening::keepAlive}, {10, happening::arrival}}, limit + 11, false, 0},
      {"a second unanswered keep-alive does not restart the count", 5000,
       {{0, happening::keepAlive}, {20000, happening::keepAlive}}, limit + 1, true, limit + 1},
      {"a keep-alive after an answered one counts from its own time", 5000,
       {{0, happening::keepAlive}, {5, happening::arrival}, {20000, happening::keepAlive}}, 20000 + limit, false, limit},
      {"... and is lost one millisecond later", 5000,
       {{0, happening::keepAlive}, {5, happening::arrival}, {20000, happening::keepAlive}}, 20001 + limit, true,
       limit + 1},
      {"the millisecond clock wrapping does not hide the loss", 0xFFFFF000u, {{0, happening::keepAlive}}, limit + 1,
       true, limit + 1},
      {"the millisecond clock wrapping does not fake one", 0xFFFFF000u, {{0, happening::keepAlive}}, 0x2000, false,
       0x2000},
  };
  for (const row& r : rows) {
    platform::setFixedClock(r.startMs);
    linkWatch watch;
    for (const moment& m : r.moments) {
      platform::setFixedClock(r.startMs + m.atMs);
      if (m.what == happening::arrival) watch.arrived();
      if (m.what == happening::keepAlive) watch.keepAliveSent();
    }
    platform::setFixedClock(r.startMs + r.checkAtMs);
    EXPECT_EQ(watch.lost(), r.lost) << r.what;
    EXPECT_EQ(watch.unansweredForMs(), r.unansweredMs) << r.what;
  }
}

TEST_F(linkWatchTest, a_dead_link_is_noticed_within_fifty_seconds_of_the_last_line_with_a_keep_alive_every_twenty) {
  // The keep-alive of the gateway object: a PING every 20 s, whatever else happens.
  platform::setFixedClock(1000);
  linkWatch watch;
  watch.arrived();  // the last line before the link died
  uint32_t lostAfterMs = 0;
  for (uint32_t elapsed = 0; elapsed <= 120000; elapsed += 100) {
    platform::setFixedClock(1000 + elapsed);
    if (elapsed > 0 && elapsed % 20000 == 0) watch.keepAliveSent();
    if (watch.lost()) {
      lostAfterMs = elapsed;
      break;
    }
  }
  EXPECT_GT(lostAfterMs, 20000u + limit);
  EXPECT_LE(lostAfterMs, 20000u + limit + 100);
  EXPECT_LE(lostAfterMs, 60000u) << "a user notices within about a minute";
}
