// The host with a real window on a virtual X display: a window destroyed outright or closed ends the
// run cleanly (exit 0), and the screenshot key writes to the folder the host was started in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/virtualDisplay.h"
#include "tests/support/hostProcess.h"

using testing::HasSubstr;
using testing::Not;

namespace {

constexpr int runTimeoutMs = 60000;
// Long enough that a run ended by it is told apart from one ended by the window.
constexpr const char* quitAfterSeconds = "40";
const std::string finished = "wembo-host: application finished (2)\n";
const std::string unblocked = "../../Plugins/Common:34 [50] main('\"APP_wembo\"'): Unblocked; exiting.\n";

class hostWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    if (access(virtualDisplay::serverPath, X_OK) != 0) {
      GTEST_SKIP() << virtualDisplay::serverPath << " is not installed (scripts/setup.sh installs xvfb)";
    }
    ASSERT_EQ(display.failure(), "");
  }

  // Runs the host on the display while the window tool takes its steps on the window.
  processResult runWithSteps(const std::vector<std::string>& steps, std::vector<std::string> hostArguments = {}) {
    const std::vector<std::string> environment = {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11",
                                                  "SDL_AUDIODRIVER=dummy"};
    std::vector<std::string> toolArguments = {"wembo"};
    toolArguments.insert(toolArguments.end(), steps.begin(), steps.end());
    processResult tool;
    std::thread toolThread([&] { tool = runProcess(WEMBO_X_WINDOW_TOOL, toolArguments, ".", environment, 30000); });
    hostArguments.insert(hostArguments.end(), {"--quit-after", quitAfterSeconds});
    processResult host = runProcess(WEMBO_HOST_PATH, hostArguments, loopbackRunFolder(), environment, runTimeoutMs);
    toolThread.join();
    EXPECT_EQ(tool.exitCode, 0) << tool.err;
    return host;
  }

  virtualDisplay display;
};

}  // namespace

TEST_F(hostWindowTest, a_window_destroyed_outright_or_closed_ends_the_run_cleanly_with_status_0) {
  // A destroyed window is noticed by its destruction, or first by an X error of a redraw.
  const auto destroyedNote = testing::AnyOf(HasSubstr("window destroyed; ending the run as after a close\n"),
                                            HasSubstr("the window is gone; the run ends as after a close\n"));
  struct row {
    const char* what;
    std::string step;
    testing::Matcher<const std::string&> note;
  };
  const row rows[] = {
      {"destroyed with no close request", "destroy", destroyedNote},
      {"closed as by a window manager", "close", Not(destroyedNote)},
  };
  for (const row& r : rows) {
    const processResult result = runWithSteps({r.step});
    ASSERT_FALSE(result.timedOut) << r.what << "\n" << result.err;
    EXPECT_EQ(result.exitCode, 0) << r.what << "\n" << result.err;
    EXPECT_THAT(result.err, Not(HasSubstr("seconds are up"))) << r.what << ": ended by the window, not by --quit-after";
    EXPECT_THAT(result.err, r.note) << r.what;
    EXPECT_THAT(result.err, HasSubstr(finished)) << r.what;
    EXPECT_THAT(result.err, HasSubstr(unblocked)) << r.what;
    EXPECT_THAT(result.err, Not(HasSubstr("X Error of failed request"))) << r.what;
  }
}

TEST_F(hostWindowTest, the_screenshot_key_writes_into_the_folder_the_host_was_started_in) {
  const std::filesystem::path run = loopbackRunFolder();
  std::filesystem::remove(run / "wembo-1.png");
  std::filesystem::remove(run / "APP_wembo" / "wembo-1.png");
  // A key sent while the program is still setting up its window was seen to get lost under load.
  const processResult result = runWithSteps({"wait", "1500", "key", "F12", "close"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(result.err, HasSubstr("screenshot: " + (run / "wembo-1.png").string() + "\n"));
  EXPECT_TRUE(std::filesystem::exists(run / "wembo-1.png"));
  EXPECT_FALSE(std::filesystem::exists(run / "APP_wembo" / "wembo-1.png")) << "not in the plug-in folder";
  std::filesystem::remove(run / "wembo-1.png");
}
