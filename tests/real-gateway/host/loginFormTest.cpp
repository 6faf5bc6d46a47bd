// The built plug-in in the desktop host against the real BitlBee gateway on loopback: a login file
// whose nick the gateway does not know, fixed on screen by registering it from the login form,
// then a wrong password in the file, fixed by typing the right one. The login file is rewritten
// only by a login that succeeded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/real-gateway/gatewayStack.h"
#include "tests/support/gridTyping.h"
#include "tests/support/hostProcess.h"
#include "tests/support/pluginRun.h"

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

const char* const enter = "1 down\n1\n";
// Opens the menu from the contacts box, goes down from the XMPP row it opens on past the
// keyboard row to the quit row and quits.
const char* const quitThroughTheMenu = "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n";

}  // namespace

TEST(realGatewayLoginForm, an_unknown_nick_is_registered_from_the_form_and_a_wrong_password_typed_again) {
  if (std::string missing = gatewayStack::missingProgram(); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (scripts/setup.sh installs bitlbee and prosody)";
  }
  gatewayStack stack;
  ASSERT_EQ(stack.start(), "");
  // The login file reaches the gateway through its TLS front, whose authority is the plug-in
  // folder's own root.
  const std::string address = "ircs://" + stack.address() + ":" + std::to_string(gatewayStack::tlsPort);

  struct row {
    const char* what;
    std::string afterRefusal;  // the form's focus is on the nick for an unknown nick, on the password otherwise
    const char* refusal;  // the real gateway's answer as the client understood it
    bool registers;
  };
  const row rows[] = {
      // select: the form's menu, whose first row is registering; the nick stays, Enter moves to the password.
      {"the nick is not registered: register it", "1 select\n1\n1 cross\n1\n5\n" + std::string(enter) +
                                                      gridTyping("quiz") + enter + "20\n" + quitThroughTheMenu,
       "Refused: The nick ann is not registered on the gateway", true},
      {"the password is wrong: type the right one", gridTyping("quiz") + enter + "20\n" + quitThroughTheMenu,
       "Refused: The gateway refused the password for nick ann", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    pluginRun run("realretry");
    run.writeFile("bitlbee.cfg", address + "\nann\nwrong\n");
    run.writeFile("ca-extra.crt", fileText(stack.rootsFolder() + "/ca-extra.crt"));
    const processResult result = run.run("20\n" + r.afterRefusal, 120000);
    ASSERT_FALSE(result.timedOut) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> trace = linesOf(result.out);
    EXPECT_TRUE(hasLine(trace, "Failed to login to Bitlbee :(")) << result.out;
    EXPECT_EQ(hasLine(trace, "Bitlbee account created! :)"), r.registers) << result.out;
    EXPECT_TRUE(hasLine(trace, "Login refused, showing the login form")) << result.out;
    EXPECT_TRUE(hasLine(trace, r.refusal)) << result.out;
    EXPECT_TRUE(hasLine(trace, "Logged into Bitlbee!")) << result.out;
    EXPECT_TRUE(hasLine(trace, "The link is encrypted")) << result.out;
    EXPECT_THAT(trace, Not(Contains(HasSubstr("quiz")))) << "the password is never traced";
    EXPECT_EQ(fileText(run.pluginFolder() / "bitlbee.cfg"), address + "\nann\nquiz\n");
  }
}
