// The outgoing queue's bound and its stall rule, on the test clock.
#include "irc/outgoingQueue.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"

namespace {

class outgoingQueueTest : public testing::Test {
 protected:
  // A fixed clock at 1000 makes the stall timings exact; TearDown puts the real clock back.
  void SetUp() override { platform::setFixedClock(1000); }
  void TearDown() override { platform::useRealClock(); }
};

}  // namespace

TEST_F(outgoingQueueTest, bytes_go_out_oldest_first_and_a_line_that_would_pass_the_bound_is_refused_whole) {
  outgoingQueue queue;
  EXPECT_TRUE(queue.add("PING a\r\n"));
  EXPECT_TRUE(queue.add("PING b\r\n"));
  // front shows every queued byte as one run, oldest first, across the lines added.
  EXPECT_EQ(queue.front(), "PING a\r\nPING b\r\n");
  // Taking 3 bytes drops "PIN", so the front now starts mid-line.
  queue.taken(3);
  EXPECT_EQ(queue.front(), "G a\r\nPING b\r\n");
  queue.taken(100);  // more than there is
  EXPECT_TRUE(queue.empty());

  // The filler leaves room for exactly 10 bytes: 11 exceed the bound by one and are refused whole,
  // while 10 reach it exactly, so the bound is inclusive.
  const std::string filler(outgoingQueue::byteLimit - 10, 'x');
  ASSERT_TRUE(queue.add(filler));
  EXPECT_FALSE(queue.add(std::string(11, 'y'))) << "one byte too many";
  EXPECT_EQ(queue.size(), filler.size()) << "nothing of the refused line went in";
  EXPECT_TRUE(queue.add(std::string(10, 'z'))) << "exactly up to the bound";
  // Taking the front in many small pieces keeps the order and the count.
  size_t taken = 0;
  // Pieces of 7 bytes do not have to land on the filler's end, so some piece spans both runs; the
  // first byte of each piece shows the order survives.
  while (!queue.empty()) {
    ASSERT_EQ(queue.front()[0], taken < filler.size() ? 'x' : 'z');
    queue.taken(7);
    taken += 7;
  }
}

TEST_F(outgoingQueueTest, bytes_the_system_takes_nothing_of_for_the_limit_mean_the_server_stopped_reading) {
  struct row {
    const char* what;
    // takenAfterMs of 0 means nothing was taken, so the stall count runs from the first queueing.
    uint32_t takenAfterMs;  // some bytes taken this long after the first were queued; 0: none
    uint32_t checkAtMs;     // after the first were queued
    bool stalled;
  };
  const row rows[] = {
      {"waiting just under the limit", 0, outgoingQueue::stallLimitMs - 1, false},
      {"waiting the limit", 0, outgoingQueue::stallLimitMs, true},
      {"some bytes taken meanwhile start the count again", 15000, 15000 + outgoingQueue::stallLimitMs - 1, false},
      {"... until the limit has passed since", 15000, 15000 + outgoingQueue::stallLimitMs, true},
  };
  for (const row& r : rows) {
    platform::setFixedClock(1000);
    outgoingQueue queue;
    ASSERT_TRUE(queue.add("PRIVMSG bob :one\r\nPRIVMSG bob :two\r\n"));
    if (r.takenAfterMs != 0) {
      platform::setFixedClock(1000 + r.takenAfterMs);
      queue.taken(5);
    }
    platform::setFixedClock(1000 + r.checkAtMs);
    EXPECT_EQ(queue.stalled(), r.stalled) << r.what;
    EXPECT_EQ(queue.stalledAt(), std::optional<uint32_t>(1000 + r.takenAfterMs + outgoingQueue::stallLimitMs))
        << r.what;
  }
  // An empty queue never stalls and has no stall moment, even an hour on.
  outgoingQueue empty;
  platform::advanceFixedClock(3600000);
  EXPECT_FALSE(empty.stalled()) << "nothing waiting never stalls";
  EXPECT_EQ(empty.stalledAt(), std::nullopt);
}
