// The main loop's frame and its window switching rules, with small windows of the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/mainLoop.h"
#include "graphics/renderList.h"
#include "keyboards/controllerMapping.h"
#include "platform/controller.h"
#include "tests/support/traceCapture.h"

namespace {

int deletedWindows = 0;

// Returns a fixed answer from handleInput and counts its own deletion.
class answerWindow : public window {
 public:
  ~answerWindow() override { ++deletedWindows; }
  int32_t handleInput(SDL_Joystick*) override { return answer < -1 ? index : answer; }
  int32_t answer = -2;  // below -1: stay
};

class mainLoopTest : public testing::Test {
 protected:
  // Windows 0..count-1 in a fresh window manager; window 2 is the menu, 3 a transient one.
  void build(int count) {
    windows = std::make_unique<windowManager>();
    for (int i = 0; i < count; ++i) {
      windows->append(std::make_unique<answerWindow>());
      if (i == 2) windows->markMenu(&returnIndex);
    }
    marker.setPosition(1, 1);
    windows->setCurrentMarker(&marker);
    loop = std::make_unique<mainLoop>(*windows, nullptr, [this] { ++frames; });
    returnIndex = 99;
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
  answerWindow& at(int i) { return static_cast<answerWindow&>(windows->at(i)); }

  std::unique_ptr<windowManager> windows;
  std::unique_ptr<mainLoop> loop;
  drawable marker;
  int32_t returnIndex = 99;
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
    windows->setCurrent(c.from);
    at(c.from).answer = c.to;
    windows->at(0).dirty = false;
    traceCapture trace;
    EXPECT_TRUE(loop->runFrame());
    EXPECT_EQ(trace.lines(), c.trace);
    EXPECT_EQ(windows->currentIndex(), c.to);
    EXPECT_EQ(returnIndex, c.returnIndex);
    EXPECT_EQ(static_cast<size_t>(windows->count()), c.windowsAfter);
    EXPECT_EQ(deletedWindows, c.deleted);
    EXPECT_EQ(marker.destination.x, c.markerX);
    EXPECT_EQ(marker.destination.y, c.markerX == 1 ? 1 : 0);
    const bool switched = c.from != c.to;
    EXPECT_EQ(windows->at(0).dirty, switched);
    if (switched) {
      EXPECT_TRUE(windows->at(c.to).shown);
      if (c.from < windows->count()) {
        EXPECT_FALSE(windows->at(c.from).shown);
      }
    }
  }
}

TEST_F(mainLoopTest, minus_one_from_any_window_ends_the_loop_without_deleting_it) {
  for (int from = 0; from < 4; ++from) {
    SCOPED_TRACE(from);
    TearDown();
    SetUp();
    build(4);
    windows->setCurrent(from);
    at(from).answer = -1;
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
  EXPECT_EQ(windows->currentIndex(), 0);
  EXPECT_EQ(frames, 3);
}

TEST_F(mainLoopTest, a_quit_request_ends_the_loop_before_the_window_acts) {
  build(3);
  at(0).answer = 2;
  platform::requestQuit();
  loop->run();
  EXPECT_EQ(windows->currentIndex(), 0);
  EXPECT_FALSE(windows->at(2).shown);
  EXPECT_EQ(frames, 0);
}

TEST_F(mainLoopTest, showing_twice_lists_a_window_once_and_hiding_an_unshown_one_removes_nothing) {
  build(3);
  windows->at(1).show();
  windows->at(1).show();
  EXPECT_EQ(renderList, (std::vector<drawable*>{&windows->at(1)}));
  windows->at(2).hide();
  EXPECT_EQ(renderList.size(), 1u);
  windows->at(1).hide();
  EXPECT_TRUE(renderList.empty());
}

}  // namespace
