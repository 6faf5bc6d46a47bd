// The main loop's frame and its window switching rules, with small windows of the test's own.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "app/mainLoop.h"
#include "graphics/renderList.h"
#include "keyboards/controllerMapping.h"
#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/frameWake.h"
#include "tests/support/traceCapture.h"

namespace {

int deletedWindows = 0;

// The window at place n (the cases count places).
windowName named(int n) { return static_cast<windowName>(n); }
// Not a place: the menu's way back was not written.
constexpr windowName unchanged = static_cast<windowName>(99);

// Returns a fixed answer from handleInput and counts its own deletion.
class answerWindow : public window {
 public:
  ~answerWindow() override { ++deletedWindows; }
  windowName handleInput(const padFrame&) override { return answer.value_or(name); }
  std::optional<windowName> answer;  // none: stay
};

class mainLoopTest : public testing::Test {
 protected:
  // Windows 0..count-1 in a fresh window manager; window 2 is the menu, 3 a transient one.
  void build(int count) {
    windows = std::make_unique<windowManager>();
    for (int i = 0; i < count; ++i) {
      windows->append(std::make_unique<answerWindow>());
      if (i == 2) windows->markMenu(&returnTo);
    }
    marker.setPosition(1, 1);
    windows->setCurrentMarker(&marker);
    loop = std::make_unique<mainLoop>(*windows, [this] { ++frames; });
    returnTo = unchanged;
    deletedWindows = 0;
    frames = 0;
  }
  void SetUp() override {
    renderList.clear();
    platform::clearControllerState();
    platform::setControllerState(0);
    platform::resetQuitRequest();
  }
  void TearDown() override {
    loop.reset();
    windows.reset();
    renderList.clear();
    platform::clearControllerState();
    platform::resetQuitRequest();
  }
  answerWindow& at(int i) { return static_cast<answerWindow&>(windows->at(named(i))); }

  std::unique_ptr<windowManager> windows;
  std::unique_ptr<mainLoop> loop;
  drawable marker;
  windowName returnTo = unchanged;
  int frames = 0;
};

struct switchCase {
  const char* what;
  int windows, from, to;
  int returnIndex;  // 99: unchanged
  size_t windowsAfter;
  int deleted;
  Sint16 markerX;   // 1: unchanged
  std::vector<std::string> trace;
};

TEST_F(mainLoopTest, switching_follows_the_return_index_deletion_and_marker_rules) {
  const std::vector<switchCase> cases = {
      {"stay on window 0", 3, 0, 0, 99, 3, 0, 1, {}},
      {"contacts to menu records 0", 3, 0, 2, 0, 3, 0, 1, {"Switch from 0 -> 2"}},
      {"chat to menu records 1", 3, 1, 2, 1, 3, 0, 1, {"Switch from 1 -> 2"}},
      {"form back to menu records nothing", 4, 3, 2, 99, 3, 1, 1,
       {"Switch from 3 -> 2", "Removing one from inputs"}},
      {"menu to form deletes nothing", 4, 2, 3, 99, 4, 0, 1, {"Switch from 2 -> 3"}},
      {"menu to contacts moves the marker right", 3, 2, 0, 99, 3, 0, 378, {"Switch from 2 -> 0"}},
      {"menu to chat moves the marker left", 3, 2, 1, 99, 3, 0, 150, {"Switch from 2 -> 1"}},
      {"form to contacts deletes the form", 4, 3, 0, 99, 3, 1, 378,
       {"Switch from 3 -> 0", "Removing one from inputs"}},
  };
  for (const switchCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    build(c.windows);
    windows->setCurrent(named(c.from));
    at(c.from).answer = named(c.to);
    windows->at(named(0)).dirty = false;
    traceCapture trace;
    EXPECT_TRUE(loop->runFrame());
    EXPECT_EQ(trace.lines(), c.trace);
    EXPECT_EQ(windows->currentName(), named(c.to));
    EXPECT_EQ(returnTo, named(c.returnIndex));
    EXPECT_EQ(static_cast<size_t>(windows->count()), c.windowsAfter);
    EXPECT_EQ(deletedWindows, c.deleted);
    EXPECT_EQ(marker.destination.x, c.markerX);
    EXPECT_EQ(marker.destination.y, c.markerX == 1 ? 1 : 0);
    const bool switched = c.from != c.to;
    EXPECT_EQ(windows->at(named(0)).dirty, switched);
    if (switched) {
      EXPECT_TRUE(windows->at(named(c.to)).shown);
      if (c.from < windows->count()) {
        EXPECT_FALSE(windows->at(named(c.from)).shown);
      }
    }
  }
}

TEST_F(mainLoopTest, quit_from_any_window_ends_the_loop_without_deleting_it) {
  for (int from = 0; from < 4; ++from) {
    SCOPED_TRACE(from);
    TearDown();
    SetUp();
    build(4);
    windows->setCurrent(named(from));
    at(from).answer = windowName::quit;
    traceCapture trace;
    loop->run();
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(windows->count(), 4);
    EXPECT_EQ(deletedWindows, 0);
    EXPECT_TRUE(trace.lines().empty());
  }
}

TEST_F(mainLoopTest, start_and_select_together_write_bang_every_frame_and_change_nothing) {
  build(3);
  platform::setControllerState(buttonBit(padButton::start) | buttonBit(padButton::select));
  traceCapture trace;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(loop->runFrame());
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"BANG", "BANG", "BANG"}));
  EXPECT_EQ(windows->currentName(), windowName::contacts);
  EXPECT_EQ(frames, 3);
}

TEST_F(mainLoopTest, a_quit_request_ends_the_loop_before_the_window_acts) {
  build(3);
  at(0).answer = windowName::menu;
  platform::requestQuit();
  loop->run();
  EXPECT_EQ(windows->currentName(), windowName::contacts);
  EXPECT_FALSE(windows->at(named(2)).shown);
  EXPECT_EQ(frames, 0);
}

TEST_F(mainLoopTest, showing_twice_lists_a_window_once_and_hiding_an_unshown_one_removes_nothing) {
  build(3);
  windows->at(named(1)).show();
  windows->at(named(1)).show();
  EXPECT_EQ(renderList, (std::vector<drawable*>{&windows->at(named(1))}));
  windows->at(named(2)).hide();
  EXPECT_EQ(renderList.size(), 1u);
  windows->at(named(1)).hide();
  EXPECT_TRUE(renderList.empty());
}

// The main loop when nothing happens: how many frames it runs in a span of wall time, and how
// soon it wakes for what matters.
class idleLoopTest : public mainLoopTest {
 protected:
  void SetUp() override {
    mainLoopTest::SetUp();
    platform::clearControllerState();  // a test's controller state keeps every frame busy
    platform::useRealClock();
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    platform::watchReadable(sockets[0]);
    build(1);
    // Like the gateway's poll: reads what arrived, which makes the frame busy, and gives the frame
    // the deadline of a timer when one runs.
    idle = std::make_unique<mainLoop>(*windows, [this] {
      ++frames;
      char bytes[64];
      if (::recv(sockets[0], bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
        ++reads;
        platform::frameBusy();
      }
      if (timerAt) platform::wakeBy(*timerAt);
    });
    platform::forgetFrameMarks();
  }
  void TearDown() override {
    if (helper.joinable()) helper.join();
    idle.reset();
    platform::unwatchReadable(sockets[0]);
    ::close(sockets[0]);
    ::close(sockets[1]);
    platform::setIdleCapMs(platform::idleCapMs);
    mainLoopTest::TearDown();
  }

  // Runs frames for the given wall time; returns how many ran.
  int framesDuring(int ms) {
    frames = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) idle->runFrame();
    return frames;
  }

  // Runs frames until done holds (or the loop ends); the wall time that took.
  long long msUntil(const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && idle->runFrame()) {
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  }

  // Does what after 150 ms on another thread.
  void after150ms(std::function<void()> what) {
    helper = std::thread([what = std::move(what)] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      what();
    });
  }

  int sockets[2] = {-1, -1};
  std::unique_ptr<mainLoop> idle;
  int reads = 0;
  std::optional<uint32_t> timerAt;
  std::thread helper;
};

TEST_F(idleLoopTest, an_idle_loop_sleeps_while_held_input_or_a_test_state_keeps_the_10_ms_pace) {
  idle->runFrame();  // the first frame after the set-up
  EXPECT_LE(framesDuring(1500), 4) << "at most one frame a second with nothing to do";
  struct paceCase {
    const char* what;
    std::function<void()> state;
  };
  const std::vector<paceCase> cases = {
      {"a button held", [] { platform::setControllerState(buttonBit(padButton::cross)); }},
      {"a test's controller state, nothing held", [] { platform::setControllerState(0); }},
  };
  for (const paceCase& c : cases) {
    c.state();
    // 30 frames of 10 ms in 300 ms; a loaded machine stretches them, a sleeping loop runs 1.
    EXPECT_GE(framesDuring(300), 12) << c.what;
    platform::clearControllerState();
  }
}

TEST_F(idleLoopTest, an_idle_loop_wakes_at_once_for_socket_data_a_due_timer_and_a_quit_request) {
  platform::setIdleCapMs(5000);
  after150ms([this] { EXPECT_EQ(::send(sockets[1], "x", 1, 0), 1); });
  long long took = msUntil([this] { return reads > 0; });
  EXPECT_GE(took, 140);
  EXPECT_LE(took, 1500) << "woken by the bytes, not by the 5 s cap";
  helper.join();

  timerAt = platform::nowMs() + 300;
  frames = 0;
  // The first frame sleeps until the timer is due; the second is the frame it is due in.
  took = msUntil([this] { return frames >= 2; });
  EXPECT_GE(took, 280);
  EXPECT_LE(took, 1500) << "woken for the timer, not by the cap";
  timerAt.reset();

  after150ms([] { platform::requestQuit(); });
  took = msUntil([] { return false; });
  EXPECT_GE(took, 140);
  EXPECT_LE(took, 1500) << "the quit request ends the sleep";
  EXPECT_TRUE(platform::quitRequested());
}

}  // namespace
