// The reconnect back-off and its countdown, on the test clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gateway/reconnectSchedule.h"
#include "platform/clock.h"

namespace {

// Every test starts on a fixed clock at 100000 ms and gets the real clock back afterwards, so
// waits and countdowns move only by advanceFixedClock.
class reconnectScheduleTest : public testing::Test {
 protected:
  void SetUp() override { platform::setFixedClock(100000); }
  void TearDown() override { platform::useRealClock(); }

  // A random source that always yields value, so the share taken off each wait is known in
  // advance.
  static reconnectSchedule::randomSource fixed(uint32_t value) {
    return [value] { return value; };
  }
};

}  // namespace

TEST_F(reconnectScheduleTest, waits_double_from_two_seconds_to_a_minute_less_a_tenth_at_most_by_chance) {
  struct row {
    const char* what;
    uint32_t failures;
    uint32_t randomValue;
    uint32_t waitMs;
  };
  // The wait doubles from 2000 ms per failure up to 60000 ms, less randomValue modulo a tenth of
  // that wait plus one. For the first wait the tenth is 200: a value of 200 gives 2000 - 200 =
  // 1800, and 201 % 201 = 0 gives 2000. At the cap the tenth is 6000, so 6000 gives 54000. The
  // last row shows that the largest failure count still ends at the cap.
  const row rows[] = {
      {"the first wait, no chance", 0, 0, 2000},
      {"the first wait, the largest share of chance", 0, 200, 1800},
      {"the share wraps at a tenth plus one", 0, 201, 2000},
      {"after one failure", 1, 0, 4000},
      {"after two", 2, 0, 8000},
      {"after three", 3, 0, 16000},
      {"after four", 4, 0, 32000},
      {"after five: capped at a minute", 5, 0, 60000},
      {"after five, the largest share of chance", 5, 6000, 54000},
      {"after a hundred failures", 100, 0, 60000},
      {"after the most failures counted", 0xFFFFFFFFu, 0xFFFFFFFFu, 60000 - 0xFFFFFFFFu % 6001},
  };
  for (const row& r : rows) EXPECT_EQ(reconnectWaitMs(r.failures, r.randomValue), r.waitMs) << r.what;
  // Over all these failure counts and values, no wait falls below nine tenths of the first wait or
  // goes above the longest.
  for (uint32_t failures = 0; failures < 12; ++failures) {
    for (uint32_t value : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
      const uint32_t wait = reconnectWaitMs(failures, value);
      EXPECT_GE(wait, reconnectSchedule::firstWaitMs * 9 / 10) << failures << " " << value;
      EXPECT_LE(wait, reconnectSchedule::longestWaitMs) << failures << " " << value;
    }
  }
}

TEST_F(reconnectScheduleTest, the_countdown_shows_whole_seconds_rounded_up) {
  struct row {
    uint32_t remainingMs;
    const char* text;
  };
  // Remaining time is shown in whole seconds rounded up: 1001 ms shows 2 s, 59500 ms shows 60 s,
  // and only 0 shows "now".
  const row rows[] = {
      {0, "Trying again now"}, {1, "Trying again in 1 s"},     {999, "Trying again in 1 s"},
      {1000, "Trying again in 1 s"}, {1001, "Trying again in 2 s"}, {59500, "Trying again in 60 s"},
  };
  for (const row& r : rows) EXPECT_EQ(countdownText(r.remainingMs), r.text) << r.remainingMs;
}

TEST_F(reconnectScheduleTest, a_lost_link_waits_then_each_failed_attempt_waits_longer_until_it_is_back) {
  reconnectSchedule schedule(fixed(0));
  EXPECT_EQ(schedule.state(), reconnectState::online);
  EXPECT_FALSE(schedule.attemptDue());
  EXPECT_EQ(schedule.remainingMs(), 0u);

  // A loss starts the first wait of 2000 ms; a second loss at 1999 ms keeps that wait, so one more
  // millisecond makes the attempt due.
  schedule.linkLost();
  EXPECT_EQ(schedule.state(), reconnectState::waiting);
  EXPECT_EQ(schedule.currentWaitMs(), 2000u);
  platform::advanceFixedClock(1999);
  EXPECT_FALSE(schedule.attemptDue());
  EXPECT_EQ(schedule.remainingMs(), 1u);
  schedule.linkLost();  // noticed again while waiting: the wait is not restarted
  platform::advanceFixedClock(1);
  EXPECT_TRUE(schedule.attemptDue());

  std::vector<uint32_t> waits;
  // Each failed attempt starts a new, longer wait from now: nothing is due until the whole wait
  // has passed, and from the fifth failure on every wait is the 60000 ms cap.
  for (int attempt = 0; attempt < 7; ++attempt) {
    schedule.attemptFailed();
    waits.push_back(schedule.currentWaitMs());
    EXPECT_FALSE(schedule.attemptDue());
    platform::advanceFixedClock(schedule.currentWaitMs());
    EXPECT_TRUE(schedule.attemptDue());
  }
  EXPECT_EQ(waits, (std::vector<uint32_t>{4000, 8000, 16000, 32000, 60000, 60000, 60000}));
  EXPECT_EQ(schedule.failedAttempts(), 7u);

  // Back online clears the wait. After staying up for goodSessionMs, the failures are forgotten
  // and the next loss starts from 2000 ms.
  schedule.linkBack();
  EXPECT_EQ(schedule.state(), reconnectState::online);
  EXPECT_FALSE(schedule.attemptDue());
  EXPECT_EQ(schedule.currentWaitMs(), 0u);
  platform::advanceFixedClock(reconnectSchedule::goodSessionMs);
  schedule.linkLost();
  EXPECT_EQ(schedule.currentWaitMs(), 2000u) << "a loss after a good session starts with the first wait again";
}

TEST_F(reconnectScheduleTest, a_gateway_that_drops_each_session_soon_after_the_login_is_tried_after_growing_waits) {
  struct row {
    const char* what;
    uint32_t upForMs;  // how long each session lasted
    std::vector<uint32_t> waits;
  };
  const row rows[] = {
      // A short session counts as one more failed attempt.
      {"dropped at once, every time", 200, {4000, 8000, 16000, 32000, 60000, 60000, 60000}},
      {"dropped just before the session counts as good", reconnectSchedule::goodSessionMs - 1,
       {4000, 8000, 16000, 32000, 60000, 60000, 60000}},
      {"each session good", reconnectSchedule::goodSessionMs, {2000, 2000, 2000, 2000, 2000, 2000, 2000}},
  };
  // Each row gets a fresh clock and schedule. A session shorter than goodSessionMs counts as one
  // more failure, so its waits grow exactly as failed attempts do, while sessions of goodSessionMs
  // each start again from 2000 ms.
  for (const row& r : rows) {
    platform::setFixedClock(100000);
    reconnectSchedule schedule(fixed(0));
    schedule.linkBack();  // the first login
    std::vector<uint32_t> waits;
    for (size_t i = 0; i < r.waits.size(); ++i) {
      platform::advanceFixedClock(r.upForMs);
      schedule.linkLost();
      waits.push_back(schedule.currentWaitMs());
      platform::advanceFixedClock(schedule.currentWaitMs());
      ASSERT_TRUE(schedule.attemptDue()) << r.what;
      schedule.linkBack();  // the attempt logs in, and the gateway drops it again
    }
    EXPECT_EQ(waits, r.waits) << r.what;
  }
}

// A refusal is final: even 600 s later nothing is due and nothing remains, and neither a failure
// nor a loss moves the schedule out of givenUp.
TEST_F(reconnectScheduleTest, a_refused_password_ends_the_attempts_for_good) {
  reconnectSchedule schedule(fixed(0));
  schedule.linkLost();
  platform::advanceFixedClock(2000);
  schedule.attemptRefused();
  EXPECT_EQ(schedule.state(), reconnectState::givenUp);
  platform::advanceFixedClock(600000);
  EXPECT_FALSE(schedule.attemptDue());
  EXPECT_EQ(schedule.remainingMs(), 0u);
  schedule.attemptFailed();
  schedule.linkLost();
  EXPECT_EQ(schedule.state(), reconnectState::givenUp) << "nothing but a new login starts it again";
  EXPECT_FALSE(schedule.attemptDue());
}

TEST_F(reconnectScheduleTest, the_default_chance_keeps_every_wait_within_its_tenth) {
  // With the default random source only the bounds can be checked: within a tenth below 2000 ms at
  // first, and below 60000 ms once eight failures have reached the cap.
  reconnectSchedule schedule;
  schedule.linkLost();
  EXPECT_GE(schedule.currentWaitMs(), 1800u);
  EXPECT_LE(schedule.currentWaitMs(), 2000u);
  for (int attempt = 0; attempt < 8; ++attempt) schedule.attemptFailed();
  EXPECT_GE(schedule.currentWaitMs(), 54000u);
  EXPECT_LE(schedule.currentWaitMs(), 60000u);
}

TEST_F(reconnectScheduleTest, the_next_change_is_when_the_countdown_shows_another_second_or_the_attempt_is_due) {
  struct row {
    const char* what;
    uint32_t waitedMs;  // of a wait of 4000 ms
    uint32_t nextChangeMs;
  };
  // A wait of 4000 ms with 1 ms waited leaves 3999 ms, shown as 4 s; it shows 3 s from 3000 ms
  // left, so the next change is 999 ms away.
  const row rows[] = {
      {"at the start: from 4 s to 3 s", 0, 1000},
      {"a millisecond in", 1, 999},
      {"just before the count goes to 3 s", 999, 1},
      {"when it shows 3 s", 1000, 1000},
      {"the last second", 3500, 500},
      {"the last millisecond", 3999, 1},
      {"the attempt is due", 4000, 0},
      {"long after", 9000, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    platform::setFixedClock(100000);
    reconnectSchedule schedule(fixed(0));
    schedule.linkLost();
    schedule.attemptFailed();  // a wait of 4 s
    ASSERT_EQ(schedule.currentWaitMs(), 4000u);
    platform::advanceFixedClock(r.waitedMs);
    const uint32_t next = schedule.nextChangeInMs();
    EXPECT_EQ(next, r.nextChangeMs);
    // Zero means the attempt is due now, so there is no later change to check.
    if (next == 0) {
      EXPECT_TRUE(schedule.attemptDue());
      continue;
    }
    // Nothing the user sees changes before then, and something does then.
    const std::string shown = countdownText(schedule.remainingMs());
    // One millisecond before the change the text is the same and nothing is due; on the change the
    // text differs or the attempt is due.
    platform::advanceFixedClock(next - 1);
    EXPECT_EQ(countdownText(schedule.remainingMs()), shown);
    EXPECT_FALSE(schedule.attemptDue());
    platform::advanceFixedClock(1);
    EXPECT_TRUE(countdownText(schedule.remainingMs()) != shown || schedule.attemptDue());
  }
  // An online schedule waits for nothing, so its next change is 0.
  reconnectSchedule online;
  EXPECT_EQ(online.nextChangeInMs(), 0u) << "nothing is waited for";
}
