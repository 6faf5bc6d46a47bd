// The built plug-in in the desktop host against a scripted gateway: an IM account that goes off
// with the gateway's reason is named in the strip and comes back (by the gateway, then by the
// client itself when the gateway gives up); an XMPP form refused as typed keeps its text; a
// failed account's menu opens its form to fix it and removes it with the right command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/hostProcess.h"
#include "tests/support/loopbackAddress.h"
#include "tests/support/pluginRun.h"
#include "tests/support/scriptedIrcServer.h"
#include "tests/support/shotComparison.h"

using testing::Contains;

namespace {

const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";
const char* const returnKey = "1 enter\n1\n";

void answerLogin(scriptedIrcServer& server, const std::string& accountLines) {
  server.actAsGateway("alice");
  server.reply("PRIVMSG &bitlbee :identify secret", root + "Password accepted, settings and accounts loaded\r\n", true);
  server.reply("PRIVMSG &bitlbee :account list", accountLines + root + "End of account list\r\n", true);
}

void expectCleanEnd(const processResult& result) {
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(linesOf(result.err), Contains("wembo-host: application finished (2)")) << result.err;
}

long countOf(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

// The strip at the bottom, between the menu hint's start and the icons.
long stripRed(const std::filesystem::path& shot) { return redPixels(shot, 52, 254, 430, 270); }

}  // namespace

TEST(accounts, an_account_off_with_a_reason_is_named_in_the_strip_and_comes_back_by_the_gateway_then_by_the_client) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerLogin(server, root + " 0 (jabber): jabber, alice@localhost\r\n");
  server.reply("PRIVMSG &bitlbee :account on", root + "jabber - Logging in: Logged in\r\n" +
                                                   ":bob!bob@localhost JOIN :&bitlbee\r\n", true);
  // The IM server goes away; the gateway says it tries again in 5 s and does so. Then it goes
  // away again and the gateway gives up: the client switches the account on itself.
  server.waitFor("PRIVMSG &bitlbee :account on")
      .pause(500)
      .send(root + "jabber - Error: Stream error: system-shutdown: Received SIGTERM\r\n" + root +
            "jabber - Signing off..\r\n:bob!bob@localhost QUIT :bitlbee.localhost localhost\r\n" + root +
            "jabber - Reconnecting in 5 seconds..\r\n")
      .pause(5000)
      .send(root + "jabber - Logging in: Connecting\r\n" + root + "jabber - Logging in: Logged in\r\n")
      .pause(500)
      .send(root + "jabber - Error: Short write() to server\r\n" + root + "jabber - Signing off..\r\n");
  server.reply("PRIVMSG &bitlbee :account jabber on",
               root + "jabber - Logging in: Connecting\r\n" + root + "jabber - Logging in: Logged in\r\n");
  pluginRun run("accounts-back");
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  const processResult result =
      run.run("150\nshot off.png\n1000\nshot back.png\n1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n", 60000);
  expectCleanEnd(result);
  ASSERT_TRUE(server.waitForClientGone());
  const std::vector<std::string> sent = server.lines();
  EXPECT_EQ(countOf(sent, "PRIVMSG &bitlbee :account jabber on"), 1) << "only after the gateway gave up\n" << result.out;
  EXPECT_EQ(countOf(sent, "PRIVMSG &bitlbee :account on"), 1);

  EXPECT_GT(stripRed(run.shot("off.png")), 100) << "the strip says the account is off and why";
  EXPECT_EQ(stripRed(run.shot("back.png")), 0) << "back: the note is gone";
  EXPECT_EQ(compareWithReference(run.shot("off.png"), "accounts-off.png"), "");
}

TEST(accounts, an_xmpp_form_refused_as_typed_stays_with_its_text_and_says_why) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerLogin(server, "");
  pluginRun run("accounts-refused");
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  // The menu's XMPP row (where it opens), "m" as the address (no '@'), "n" as the password, no
  // server: refused at once.
  const std::string script = std::string("30\n1 select\n1\n1 cross\n1\n5\n") +
                             "1 square\n1\n" + returnKey + "1 circle\n1\n" + returnKey + returnKey +
                             "10\nshot refused.png\n1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n";
  const processResult result = run.run(script);
  expectCleanEnd(result);
  // The form opened and stays after the refusal: the shot below shows it with its reason.
  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(hasLine(trace, "Switch from 3 -> 2")) << "select leaves it for the menu";
  ASSERT_TRUE(server.waitForClientGone());
  for (const std::string& line : server.lines()) EXPECT_EQ(line.rfind("PRIVMSG &bitlbee :account add", 0), std::string::npos) << line;
  EXPECT_GT(redPixels(run.shot("refused.png"), 10, 165, 280, 200), 50) << "the prompt says why in red";
  EXPECT_EQ(compareWithReference(run.shot("refused.png"), "accounts-refused.png"), "");
}

TEST(accounts, a_failed_account_s_menu_opens_its_form_with_its_address_and_removes_it_with_its_own_tag) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerLogin(server, root + " 0 (jabber): jabber, alice@localhost\r\n" + root + " 1 (jabber2): jabber, carol@localhost\r\n");
  server.reply("PRIVMSG &bitlbee :account on",
               root + "jabber - Logging in: Logged in\r\n" + root + "jabber2 - Logging in: Connecting\r\n" + root +
                   "jabber2 - Login error: Authentication failure\r\n" + root + "jabber2 - Logging in: Signing off..\r\n",
               true);
  server.reply("PRIVMSG &bitlbee :account jabber2 del", root + "Account deleted\r\n");
  pluginRun run("accounts-remove");
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  // The menu, R: the failed account's menu; its second row opens the form to fix it, left with
  // select; R again, down twice to "Remove it", cross.
  const std::string script = "100\nshot failed.png\n1 select\n1\n1 r\n1\n5\nshot actions.png\n"
                             "1 down\n1\n1 cross\n1\n10\nshot fix.png\n1 select\n1\n"
                             "1 r\n1\n5\n1 down\n1\n1 down\n1\n1 cross\n1\n100\nshot removed.png\n"
                             "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n";
  const processResult result = run.run(script);
  expectCleanEnd(result);
  const std::vector<std::string> trace = linesOf(result.out);
  // R opened the account's menu: the shot "actions.png" below shows it.
  EXPECT_TRUE(hasLine(trace, "Switch from 3 -> 2")) << "fixing goes through the menu";
  EXPECT_GE(std::count(trace.begin(), trace.end(), "Switch from 2 -> 3"), 3) << "the account menu, its form, the menu again";
  EXPECT_TRUE(hasLine(trace, "Switch from 3 -> 0")) << "removing goes to the contacts";
  ASSERT_TRUE(server.waitForClientGone());
  const std::vector<std::string> sent = server.lines();
  EXPECT_EQ(countOf(sent, "PRIVMSG &bitlbee :account jabber2 del"), 1);
  EXPECT_EQ(countOf(sent, "PRIVMSG &bitlbee :account jabber del"), 0);
  for (const std::string& line : sent) EXPECT_EQ(line.rfind("PRIVMSG &bitlbee :account jabber2 set", 0), std::string::npos) << line;
  EXPECT_GT(stripRed(run.shot("failed.png")), 100) << "the strip names the failed account";
  EXPECT_EQ(stripRed(run.shot("removed.png")), 0) << "removed: no account is off";
  EXPECT_EQ(compareWithReference(run.shot("actions.png"), "accounts-actions.png"), "");
  // The form holds the account's address and an empty password.
  EXPECT_EQ(compareWithReference(run.shot("fix.png"), "accounts-fix.png"), "");
}
