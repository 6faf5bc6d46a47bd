// The idle wait on a real X display: a key for the window and a window manager's close request end
// it at once, though nothing else would wake it for seconds.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/controller.h"
#include "platform/frameWake.h"
#include "tests/host/virtualDisplay.h"
#include "tests/support/hostProcess.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr uint32_t longCapMs = 8000;

class idleWakeTest : public testing::Test {
 protected:
  void SetUp() override {
    if (access(virtualDisplay::serverPath, X_OK) != 0) {
      GTEST_SKIP() << virtualDisplay::serverPath << " is not installed (scripts/setup.sh installs xvfb)";
    }
    ASSERT_EQ(display.failure(), "");
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // A connection right after the server said it was ready was once refused in a full run on a
    // busy machine; a few tries, as the window tool makes for the window.
    bool started = false;
    for (int tries = 0; tries < 30 && !started; ++tries) {
      started = SDL_Init(SDL_INIT_VIDEO) == 0;
      if (!started) std::this_thread::sleep_for(milliseconds(100));
    }
    ASSERT_TRUE(started) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(480, 272, 32, 0), nullptr) << SDL_GetError();
    SDL_WM_SetCaption("wembo-idle", "wembo-idle");
    platform::resetQuitRequest();
    platform::clearControllerState();
    platform::setIdleCapMs(longCapMs);
  }
  void TearDown() override {
    if (tool.joinable()) tool.join();
    platform::setIdleCapMs(platform::idleCapMs);
    platform::resetQuitRequest();
    SDL_Quit();
  }

  // The window tool takes its steps on the window meanwhile.
  void startTool(std::vector<std::string> steps) {
    steps.insert(steps.begin(), "wembo-idle");
    tool = std::thread([this, steps] {
      toolResult = runProcess(WEMBO_X_WINDOW_TOOL, steps, ".", {"DISPLAY=" + display.name()}, 30000);
    });
  }

  // Runs idle frames (the controller's read, then the end of a frame that did nothing) until
  // seen holds; returns the longest single wait.
  long long idleFramesUntil(const std::function<bool()>& seen, long long* totalMs) {
    long long longest = 0;
    const auto start = steady_clock::now();
    while (steady_clock::now() - start < milliseconds(20000)) {
      platform::controllerFrame();
      if (seen()) break;
      platform::forgetFrameMarks();  // the controller's marks: these frames are idle on purpose
      const auto before = steady_clock::now();
      platform::endFrame();
      longest = std::max<long long>(longest, std::chrono::duration_cast<milliseconds>(steady_clock::now() - before).count());
    }
    *totalMs = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start).count();
    return longest;
  }

  virtualDisplay display;
  std::thread tool;
  processResult toolResult;
};

}  // namespace

TEST_F(idleWakeTest, a_key_or_a_close_request_ends_an_idle_wait_at_once) {
  struct row {
    const char* what;
    std::vector<std::string> steps;
    std::function<bool()> seen;
  };
  const row rows[] = {
      {"the right arrow, pressed and released", {"wait", "1000", "key", "Right"},
       [] { return platform::readPadFrame().held(padButton::right); }},
      {"a window manager's close request", {"wait", "1000", "close"}, [] { return platform::quitRequested(); }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    platform::resetQuitRequest();
    startTool(r.steps);
    long long totalMs = 0;
    const long long longest = idleFramesUntil(r.seen, &totalMs);
    tool.join();
    EXPECT_EQ(toolResult.exitCode, 0) << toolResult.err;
    EXPECT_TRUE(r.seen()) << "not seen in " << totalMs << " ms";
    // Nothing but the window's own events and the tool's wakes the wait, so without them it would
    // sleep its 8 s.
    EXPECT_LT(longest, 4000);
    EXPECT_LT(totalMs, 6000);
  }
}
