// The live demo's headless tour (demo/tour.script) as an end-to-end test: the built plug-in in the
// desktop host, logged in to the real gateway stack of demo/stack.sh (BitlBee, Prosody and the demo
// contacts) on a loopback address of this test program's own. It checks what the contacts received,
// byte for byte, what the trace says about the conversation and presence, and the screenshots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/hostProcess.h"
#include "tests/support/loopbackAddress.h"
#include "tests/support/pluginRun.h"

using testing::Contains;

namespace fs = std::filesystem;

namespace {

const fs::path source = WEMBO_SOURCE_DIR;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One loopback address for the tour's stack, leased to this test program.
const std::string& ownAddress() {
  static const std::string address = ownLoopbackAddress();
  return address;
}

// bob goes away and comes back every 1.5 s during the tour, so his row in the contacts list
// shows whichever state the moment of a shot caught; the comparisons leave that row out.
const std::vector<screenRegion> bobsRow = {{378, 16, 100, 10}};

TEST(tour, logs_in_reads_the_greeting_replies_gets_the_echo_and_quits_against_the_real_gateway) {
  for (const char* program : {"/usr/sbin/bitlbee", "/usr/bin/prosody"}) {
    if (access(program, X_OK) != 0) GTEST_SKIP() << program << " is not installed (scripts/setup.sh installs it)";
  }
  pluginRun run("tour");
  const fs::path stack = run.folder / "stack";
  // The stack script stops every process it started when the host ends, or when it is told to
  // stop (after 100 s here); the tour itself takes about 15 s.
  const processResult result = runProcess(
      "/bin/bash",
      {(source / "demo" / "stack.sh").string(), "--folder", stack.string(), "--address", ownAddress(),
       "--login-file", (run.pluginFolder() / "bitlbee.cfg").string(), "--roots",
       (run.pluginFolder() / "ca-extra.crt").string(), "--roam-seconds", "1.5", "--",
       WEMBO_HOST_PATH, "--plugin-folder", run.pluginFolder().string(), "--controller-script",
       (source / "demo" / "tour.script").string(), "--screenshot-folder", (run.folder / "shots").string()},
      run.folder.string(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "WEMBO_WALL_CLOCK=12:34"}, 110000, 100000);
  ASSERT_FALSE(result.timedOut) << result.err;
  ASSERT_EQ(result.exitCode, 0) << result.err << "\n--- gateway set-up:\n" << readFile(stack / "provision.log");
  const std::vector<std::string> errors = linesOf(result.err);
  EXPECT_THAT(errors, Contains("wembo-host: application finished (2)")) << "quit through the menu\n" << result.err;
  EXPECT_THAT(errors, Contains("stack: stopped")) << result.err;

  // Exactly what the tour typed, to the contacts it chose, and nothing else.
  EXPECT_EQ(readFile(stack / "received.log"), readFile(source / "demo" / "tour.received"))
      << "what the contacts received (contact, sender, text)";

  const std::vector<std::string> trace = linesOf(result.out);
  for (const char* line : {"Logged into Bitlbee!", "The link is encrypted", "XMPP demo@localhost", "DEVOICE -> bob",
                           "VOICE -> bob"}) {
    EXPECT_TRUE(hasLine(trace, line)) << "the trace lacks \"" << line << "\"\n" << result.out;
  }
  // The messages the client received, as its trace reports them.
  for (const char* message : {"(alice, hi demo! Welcome to wembo. Write to echo, it answers everything.)",
                              "(echo, echo: hello)"}) {
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [message](const std::string& line) {
      return line.find(message) != std::string::npos;
    })) << "the trace lacks " << message << "\n" << result.out;
  }

  for (const char* shot : {"1-greeting-arrived.png", "2-greeting.png", "3-reply.png", "4-echo.png", "5-menu.png",
                           "6-xmpp-form.png"}) {
    EXPECT_EQ(compareWithReference(run.shot(shot), std::string("tour-") + shot, bobsRow), "") << shot;
  }
}

}  // namespace
