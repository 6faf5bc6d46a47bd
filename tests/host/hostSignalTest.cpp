// SIGTERM to the host ends the run the way the menu's quit does: a full, clean stop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/hostProcess.h"

using testing::HasSubstr;

TEST(hostSignals, sigterm_while_the_application_runs_ends_it_cleanly_through_module_stop) {
  constexpr int afterApplicationStartMs = 1500;  // ModuleStartApp waits one second before starting it
  const processResult result = runProcess(WEMBO_HOST_PATH, {}, loopbackRunFolder(),
                                          {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, 30000,
                                          afterApplicationStartMs);
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(result.err, HasSubstr("wembo-host: application finished (2)\n"));
  EXPECT_THAT(result.err, HasSubstr("../../Plugins/Common:34 [50] main('\"APP_wembo\"'): Unblocked; exiting.\n"));
}
