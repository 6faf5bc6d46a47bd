// The idle wait at the end of a frame: how long it sleeps, and what ends it early.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/frameWake.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Each test starts with the real clock, no quit request, cleared controller state, no leftover SDL
// events and no frame marks, plus two socket pairs of which only watched[0] is registered for
// reading.
class frameWakeTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::useRealClock();
    platform::resetQuitRequest();
    platform::clearControllerState();
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, watched), 0);
    // The unwatched pair gives a socket whose data must not end a wait.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, unwatched), 0);
    platform::watchReadable(watched[0]);
    // Events left by earlier tests would end every wait at once.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
      SDL_Event event;
      while (SDL_PollEvent(&event) > 0) {
      }
    }
    platform::forgetFrameMarks();  // what earlier tests marked
  }
  void TearDown() override {
    // Joined before the sockets close, so the helper never sends on a closed descriptor.
    if (helper.joinable()) helper.join();
    platform::unwatchReadable(watched[0]);
    for (int fd : {watched[0], watched[1], unwatched[0], unwatched[1]}) ::close(fd);
    // Puts back the cap, clock and quit flag, which outlive the fixture, so tests that run later
    // start from the same state.
    platform::setIdleCapMs(platform::idleCapMs);
    platform::useRealClock();
    platform::resetQuitRequest();
  }

  // Runs the end of a frame and returns how long it took.
  long long endFrameMs() {
    const auto start = steady_clock::now();
    platform::endFrame();
    return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start).count();
  }

  int watched[2] = {-1, -1};
  int unwatched[2] = {-1, -1};
  std::thread helper;
};

// What the helper thread does while the frame waits.
enum class during { nothing, socketData, otherSocketData, quitRequest };

struct waitCase {
  const char* what;
  uint32_t capMs;
  std::function<void()> frame;  // what the frame did before its end
  during wake;                  // what another thread does 80 ms into the wait
  // Bounds on the measured time in ms; each lower bound sits 20 ms under the expected wake (280
  // for a 300 cap, 70 for the 80 ms helper), the upper ones well above it.
  long long atLeastMs, atMostMs;
  bool waited;                  // whether it counts as an idle wait
};

TEST_F(frameWakeTest, an_idle_frame_sleeps_until_its_deadline_the_cap_data_or_a_quit_and_a_busy_one_not_at_all) {
  // For example "the earliest of two deadlines" marks now+2500 and now+150 under a cap of 3000, so
  // the wait should end near 150 ms and the case accepts 130 to 1500.
  const std::vector<waitCase> cases = {
      {"nothing due: the cap", 300, [] {}, during::nothing, 280, 1200, true},
      {"a deadline before the cap", 3000, [] { platform::wakeBy(platform::nowMs() + 200); }, during::nothing, 180,
       1500, true},
      {"the earliest of two deadlines", 3000,
       [] {
         platform::wakeBy(platform::nowMs() + 2500);
         platform::wakeBy(platform::nowMs() + 150);
       },
       during::nothing, 130, 1500, true},
      {"a deadline past the cap: the cap", 250, [] { platform::wakeBy(platform::nowMs() + 5000); }, during::nothing,
       230, 1200, true},
      {"data on the watched socket", 3000, [] {}, during::socketData, 70, 1500, true},
      {"data on a socket nobody watches", 400, [] {}, during::otherSocketData, 380, 1500, true},
      {"a quit request from another thread", 3000, [] {}, during::quitRequest, 70, 1500, true},
      {"a busy frame", 3000, [] { platform::frameBusy(); }, during::nothing, 0, 60, false},
      {"a deadline already past", 3000, [] { platform::wakeBy(platform::nowMs() - 5); }, during::nothing, 0, 60,
       false},
      {"a deadline due now", 3000, [] { platform::wakeBy(platform::nowMs()); }, during::nothing, 0, 60, false},
      {"a quit requested before", 3000, [] { platform::requestQuit(); }, during::nothing, 0, 60, false},
  };
  for (const waitCase& c : cases) {
    SCOPED_TRACE(c.what);
    platform::resetQuitRequest();
    platform::setIdleCapMs(c.capMs);
    char drain[16];
    // Drains, without blocking, bytes an earlier case left on the watched socket, since a leftover
    // byte would end this wait at once; recv returns -1 once the socket is empty.
    while (::recv(watched[0], drain, sizeof drain, MSG_DONTWAIT) > 0) {
    }
    c.frame();
    if (c.wake != during::nothing) {
      // The helper acts 80 ms in, so the early wake lands inside the wait and the 70 ms lower
      // bound shows the wait had really begun.
      helper = std::thread([this, wake = c.wake] {
        std::this_thread::sleep_for(milliseconds(80));
        if (wake == during::quitRequest) {
          platform::requestQuit();
          return;
        }
        // otherSocketData writes to the unwatched pair, so that case must still run to its 400 ms
        // cap.
        EXPECT_EQ(::send(wake == during::socketData ? watched[1] : unwatched[1], "x", 1, 0), 1);
      });
    }
    // The count rises by one only for a frame that slept; busy frames, deadlines already due and
    // an earlier quit request return without counting.
    const uint32_t waitsBefore = platform::idleWaitCount();
    const long long took = endFrameMs();
    if (helper.joinable()) helper.join();
    EXPECT_GE(took, c.atLeastMs);
    EXPECT_LE(took, c.atMostMs);
    EXPECT_EQ(platform::idleWaitCount() - waitsBefore, c.waited ? 1u : 0u);
    // The frame's marks are gone: the next frame starts afresh.
    EXPECT_FALSE(platform::frameDeadline().has_value());
    EXPECT_FALSE(platform::frameIsBusy());
  }
}

// The fixed clock stands at 1000 and the deadline at 5000, yet both frames must end within 60 ms.
TEST_F(frameWakeTest, with_a_fixed_clock_a_frame_never_waits_since_only_the_test_moves_time) {
  platform::setFixedClock(1000);
  platform::setIdleCapMs(3000);
  platform::wakeBy(5000);
  EXPECT_LE(endFrameMs(), 60);
  EXPECT_LE(endFrameMs(), 60);
}

TEST_F(frameWakeTest, an_unwatched_socket_no_longer_ends_a_wait) {
  platform::unwatchReadable(watched[0]);
  // The byte sent while unwatched stays queued, so this wait runs to the 200 ms cap; once the
  // socket is watched again that same byte ends the next wait at once.
  ASSERT_EQ(::send(watched[1], "x", 1, 0), 1);
  platform::setIdleCapMs(200);
  EXPECT_GE(endFrameMs(), 180);
  platform::watchReadable(watched[0]);
  EXPECT_LE(endFrameMs(), 60) << "the byte still waits on the socket";
}

TEST_F(frameWakeTest, the_earliest_deadline_wins_across_the_wrap_of_the_millisecond_clock) {
  // Counting from the clock at 0xFFFFFF00, 0xFFFFFFF0 is 240 ms ahead, 0x00000010 is 272 and
  // 0x00000100 is 512, so 0xFFFFFFF0 is earliest although a plain unsigned minimum would pick
  // 0x00000010.
  platform::setFixedClock(0xFFFFFF00u);
  platform::wakeBy(0x00000010u);  // after the wrap
  platform::wakeBy(0xFFFFFFF0u);  // before it: earlier
  platform::wakeBy(0x00000100u);
  ASSERT_TRUE(platform::frameDeadline().has_value());
  EXPECT_EQ(*platform::frameDeadline(), 0xFFFFFFF0u);
  // Ends the frame so its marks do not carry into the next test.
  platform::endFrame();
}

}  // namespace
