// The built plug-in in the desktop host against a scripted gateway: nothing the user has not
// read is lost when a contact goes offline, the conversation is there again when the contact
// comes back, presence shows in the conversation, a stranger gets a conversation and an answer,
// and the status text pages back and forward with L and R.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hostProcess.h"
#include "tests/support/loopbackAddress.h"
#include "tests/support/pluginRun.h"
#include "tests/support/scriptedIrcServer.h"

using testing::Contains;

namespace {

const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";

std::string joinWithVoice(const std::string& nick) {
  return ":" + nick + "!" + nick + "@localhost JOIN :&bitlbee\r\n:localhost MODE &bitlbee +v " + nick + "\r\n";
}

// The gateway's answers to identify and to the account list, for alice.
void answerLogin(scriptedIrcServer& server) {
  server.actAsGateway("alice");
  server.reply("PRIVMSG &bitlbee :identify secret", root + "Password accepted\r\n", true);
  server.reply("PRIVMSG &bitlbee :account list",
               root + " 0 (jabber): jabber, alice@localhost\r\n" + root + "End of account list\r\n", true);
}

// The chord keyboard (keyboard file "rivodar"): b is left twice, START is Enter, L goes back to
// the contacts.
const char* const typeBAndSend =
    "1 left\n1\n1 left\n1\n"
    "1 start\n1\n10\n";

// Opens the menu from the contacts box, goes down from the XMPP row it opens on past the
// keyboard row to the quit row and quits.
const char* const quitThroughTheMenu = "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n";

void expectCleanEnd(const processResult& result) {
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST(conversations, an_unread_message_outlives_its_sender_going_offline_and_returns_with_the_sender) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerLogin(server);
  // bob writes twice, goes away (the client asks for his away text), goes offline; once the
  // user has sent a line to the gateway, bob comes back.
  server.waitFor("PRIVMSG &bitlbee :account on")
      .send(joinWithVoice("bob") + joinWithVoice("dave"))
      .send(":bob!bob@localhost PRIVMSG alice :are you there?\r\n:bob!bob@localhost PRIVMSG alice :it is urgent\r\n")
      .send(":localhost MODE &bitlbee -v bob\r\n")
      .waitFor("WHOIS bob")
      .send(":localhost 311 alice bob bob localhost * :bob\r\n:localhost 301 alice bob :Away (gone fishing)\r\n"
            ":localhost 318 alice bob :End of /WHOIS list\r\n")
      .pause(200)
      .send(":bob!bob@localhost QUIT :Leaving...\r\n")
      .waitFor("PRIVMSG &bitlbee :b", 60000)
      .send(joinWithVoice("bob"));
  pluginRun run("held");
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  run.writeFile("wembo.cfg", "rivodar\n");
  const std::string script = std::string(
      "60\n"
      "700\n"                  // more than the 5 s after which a contact that left is swept
      "shot held.png\n"        // bob is still listed: unread, and marked as gone
      "1 down\n1\n5\n"         // select bob: his messages and what became of him
      "shot read.png\n"
      "1 up\n1\n5\n"           // back to the status text: bob is no longer read
      "700\n"                  // 5 s later, bob is swept
      "shot swept.png\n"
      "1 cross\n1\n") +        // to the chat input: a line to the gateway brings bob back
      typeBAndSend +
      "1 l\n1\n30\n"           // back to the contacts
      "1 down\n1\n5\n"         // select bob, who joined again
      "shot back.png\n" +
      quitThroughTheMenu;
  const processResult result = run.run(script, 120000);
  expectCleanEnd(result);

  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_EQ(server.scriptFailures(), 0);
  EXPECT_THAT(server.lines(), Contains("WHOIS bob")) << "the away text is asked for";
  EXPECT_EQ(compareWithReference(run.shot("held.png"), "conversations-held.png"), "");
  EXPECT_EQ(compareWithReference(run.shot("read.png"), "conversations-read.png"), "");
  EXPECT_EQ(compareWithReference(run.shot("swept.png"), "conversations-swept.png"), "");
  EXPECT_EQ(compareWithReference(run.shot("back.png"), "conversations-back.png"), "");
}

TEST(conversations, a_stranger_is_listed_and_answered_and_the_status_text_pages_back) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerLogin(server);
  std::string help;
  for (int i = 1; i <= 40; ++i) help += root + "help line " + std::to_string(i) + "\r\n";
  server.waitFor("PRIVMSG &bitlbee :account on")
      .send(joinWithVoice("dave"))
      .send(help)
      .send(":dave!dave@localhost PRIVMSG &bitlbee :erin: not for alice\r\n")
      .send(":carol!carol@localhost PRIVMSG &bitlbee :alice: hi alice, carol here\r\n");
  pluginRun run("stranger");
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  run.writeFile("wembo.cfg", "rivodar\n");
  const std::string script = std::string(
      "60\n"
      "shot stranger.png\n"    // carol listed as a stranger with an unread message
      "1 l\n1\n5\n"            // L: the status text one page back
      "shot older.png\n"
      "1 r\n1\n5\n"            // R: forward again, at the newest line
      "shot newest.png\n"
      "1 down\n1\n5\n"         // select carol
      "shot carol.png\n"
      "1 cross\n1\n") +        // answer her from the chat input
      typeBAndSend +
      "shot answered.png\n"
      "1 l\n1\n5\n" +
      quitThroughTheMenu;
  const processResult result = run.run(script, 60000);
  expectCleanEnd(result);

  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_EQ(server.scriptFailures(), 0);
  EXPECT_THAT(server.lines(), Contains("PRIVMSG carol :b")) << "the answer goes to carol herself";
  EXPECT_EQ(compareWithReference(run.shot("stranger.png"), "conversations-stranger.png"), "");
  EXPECT_EQ(compareWithReference(run.shot("older.png"), "conversations-older.png"), "");
  EXPECT_EQ(compareWithReference(run.shot("newest.png"), "conversations-stranger.png"), "")
      << "forward again shows exactly what was there before paging";
  EXPECT_EQ(compareWithReference(run.shot("carol.png"), "conversations-carol.png"), "");
  EXPECT_EQ(compareWithReference(run.shot("answered.png"), "conversations-answered.png"), "");
}

}  // namespace
