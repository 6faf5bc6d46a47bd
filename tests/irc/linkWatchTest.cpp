// The liveness rule: when to ask a quiet server and when its silence means the link is gone, on
// the test clock.
#include <gtest/gtest.h>

#include <vector>

#include "irc/linkWatch.h"
#include "platform/clock.h"

namespace {

// An arrival stands for any bytes received from the server, and keepAlive for a question sent to
// it.
enum class happening { arrival, keepAlive };

struct moment {
  uint32_t atMs;
  happening what;
};

// Every time is an offset from startMs, so the same offsets serve both the ordinary rows and the
// rows that start near the wrap of the 32-bit millisecond clock.
struct row {
  const char* what;
  uint32_t startMs;
  std::vector<moment> moments;  // times after startMs; the watch starts at startMs
  uint32_t checkAtMs;           // after startMs
  bool keepAliveDue;
  bool lost;
};

// Read together, the rows require loss only after a question is sent, and then only once the limit
// has passed since the last byte and limit minus ask has passed since the question; a question at
// 60000 is thus lost at 60000 + limit - ask.
constexpr uint32_t ask = linkWatch::quietBeforeAskingMs;
constexpr uint32_t limit = linkWatch::silenceLimitMs;

class linkWatchTest : public testing::Test {
 protected:
  // Restores the real clock so later tests do not run on the fixed one.
  void TearDown() override { platform::useRealClock(); }
};

}  // namespace

TEST_F(linkWatchTest, a_quiet_server_is_asked_after_ten_seconds_and_counts_as_gone_twenty_after_its_last_byte) {
  const row rows[] = {
      {"just started", 5000, {}, 0, false, false},
      {"quiet for just under the asking time", 5000, {}, ask - 1, false, false},
      {"quiet for the asking time: ask", 5000, {}, ask, true, false},
      {"asked: not asked again while the answer is awaited", 5000, {{ask, happening::keepAlive}}, limit - 1, false,
       false},
      {"silent for the limit after the last byte: lost", 5000, {{ask, happening::keepAlive}}, limit, false, true},
      {"never lost without a question: the program may have been held up", 5000, {}, 600000, true, false},
      {"asked late: the server still has ten seconds to answer", 5000, {{60000, happening::keepAlive}},
       60000 + limit - ask - 1, false, false},
      {"... and is lost when they are over", 5000, {{60000, happening::keepAlive}}, 60000 + limit - ask, false,
       true},
      {"any byte is an answer, not only the PONG", 5000,
       {{ask, happening::keepAlive}, {ask + 10, happening::arrival}}, ask + 10 + ask - 1, false, false},
      {"after an answer, the next question ten seconds after it", 5000,
       {{ask, happening::keepAlive}, {ask + 10, happening::arrival}}, ask + 10 + ask, true, false},
      {"a busy server is never asked", 5000,
       {{4000, happening::arrival}, {8000, happening::arrival}, {12000, happening::arrival}}, 12000 + ask - 1, false,
       false},
      {"the millisecond clock wrapping does not hide the loss", 0xFFFFF000u, {{ask, happening::keepAlive}}, limit,
       false, true},
      {"the millisecond clock wrapping does not fake one", 0xFFFFF000u, {}, 0x2000, false, false},
  };
  // For each row: fix the clock at the start, apply the moments in order at their times, then
  // check both verdicts at checkAtMs.
  for (const row& r : rows) {
    platform::setFixedClock(r.startMs);
    linkWatch watch;
    watch.started();
    for (const moment& m : r.moments) {
      platform::setFixedClock(r.startMs + m.atMs);
      if (m.what == happening::arrival) watch.arrived();
      if (m.what == happening::keepAlive) watch.keepAliveSent();
    }
    platform::setFixedClock(r.startMs + r.checkAtMs);
    EXPECT_EQ(watch.keepAliveDue(), r.keepAliveDue) << r.what;
    EXPECT_EQ(watch.lost(), r.lost) << r.what;
  }
}

TEST_F(linkWatchTest, a_dead_link_is_noticed_within_twenty_seconds_of_its_last_byte_at_one_question_per_ten_seconds) {
  // A client that follows the rule, polled every 10 ms; the link dies after its last byte.
  platform::setFixedClock(1000);
  linkWatch watch;
  watch.started();
  int questions = 0;
  uint32_t lostAfterMs = 0;
  // Polls every 10 ms as the client does and sends a question whenever one is due; with no answer,
  // the loss must show at exactly the limit after the last byte, after a single question.
  for (uint32_t elapsed = 0; elapsed <= 120000; elapsed += 10) {
    platform::setFixedClock(1000 + elapsed);
    if (watch.keepAliveDue()) {
      watch.keepAliveSent();
      ++questions;
    }
    if (watch.lost()) {
      lostAfterMs = elapsed;
      break;
    }
  }
  EXPECT_EQ(lostAfterMs, limit);
  EXPECT_EQ(questions, 1);
  // Where the watch says to look next: at the question, then at the loss.
  platform::setFixedClock(50000);
  linkWatch fresh;
  fresh.started();
  // Before any question, the next moment to look is the asking time; once a question is sent right
  // at the start, it is the limit after the last byte.
  EXPECT_EQ(fresh.nextCheckAt(), 50000 + ask);
  fresh.keepAliveSent();
  EXPECT_EQ(fresh.nextCheckAt(), 50000 + limit);
}

TEST_F(linkWatchTest, a_healthy_quiet_link_costs_one_question_per_ten_seconds) {
  platform::setFixedClock(1000);
  linkWatch watch;
  watch.started();
  int questions = 0;
  bool waitingForAnswer = false;
  for (uint32_t elapsed = 0; elapsed < 60000; elapsed += 10) {
    platform::setFixedClock(1000 + elapsed);
    // The answer is recorded on the next poll, after the question.
    if (waitingForAnswer) {  // the server answers 50 ms after each question
      watch.arrived();
      waitingForAnswer = false;
    }
    if (watch.keepAliveDue()) {
      watch.keepAliveSent();
      ++questions;
      platform::advanceFixedClock(50);
      waitingForAnswer = true;
    }
    ASSERT_FALSE(watch.lost());
  }
  // Over 60 s, one question after each quiet spell following an answer gives five or six,
  // depending on how the answer's delay adds up.
  EXPECT_GE(questions, 5);
  EXPECT_LE(questions, 6);
}
