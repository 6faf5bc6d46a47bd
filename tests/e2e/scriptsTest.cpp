// The built plug-in in the desktop host against a scripted gateway: contacts write a line in every
// script the fonts cover, and in emoji; each message arrives and is drawn in the conversation as
// the stored screenshots show (right-to-left text in visual order, Arabic joined, emoji as
// pictures).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/hostProcess.h"
#include "tests/support/loopbackAddress.h"
#include "tests/support/pluginRun.h"
#include "tests/support/scriptedIrcServer.h"

namespace {

const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";

std::string joinWithVoice(const std::string& nick) {
  return ":" + nick + "!" + nick + "@localhost JOIN :&bitlbee\r\n:localhost MODE &bitlbee +v " + nick + "\r\n";
}

// The first line of a sample file: its everyday text, in UTF-8 as it goes on the wire.
std::string sampleLine(const std::string& script) {
  std::ifstream file(std::string(WEMBO_SOURCE_DIR) + "/assets/samples/" + script + ".txt", std::ios::binary);
  std::string line;
  std::getline(file, line);
  return line;
}

// What nick writes, one message per script.
std::string messages(const std::string& nick, const std::vector<const char*>& scripts) {
  std::string out;
  for (const char* script : scripts) out += ":" + nick + "!" + nick + "@localhost PRIVMSG alice :" + sampleLine(script) + "\r\n";
  return out;
}

TEST(scripts, a_contacts_message_in_every_script_arrives_and_is_drawn) {
  const std::string host = ownLoopbackAddress();
  // Two contacts, so that each conversation fits on the screen.
  const std::vector<const char*> bobWrites = {"latin",  "greek",      "cyrillic", "armenian", "georgian", "hebrew",
                                              "arabic", "devanagari", "bengali",  "gurmukhi", "gujarati"};
  const std::vector<const char*> daveWrites = {"tamil",    "telugu",   "kannada",  "malayalam", "thai",   "korean",
                                               "japanese", "chinese-simplified", "chinese-traditional", "symbols",
                                               "emoji"};
  for (const char* script : bobWrites) ASSERT_FALSE(sampleLine(script).empty()) << script;
  for (const char* script : daveWrites) ASSERT_FALSE(sampleLine(script).empty()) << script;
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  server.actAsGateway("alice");
  server.reply("PRIVMSG &bitlbee :identify secret", root + "Password accepted\r\n", true);
  server.reply("PRIVMSG &bitlbee :account list",
               root + " 0 (jabber): jabber, alice@localhost\r\n" + root + "End of account list\r\n", true);
  server.waitFor("PRIVMSG &bitlbee :account on")
      .send(joinWithVoice("bob") + joinWithVoice("dave"))
      .send(messages("bob", bobWrites) + messages("dave", daveWrites));
  pluginRun run("scripts");
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  run.writeFile("wembo.cfg", "rivodar\n");
  const std::string script =
      "60\n"
      "1 down\n1\n5\n"  // bob's conversation
      "shot bob.png\n"
      "1 down\n1\n5\n"  // dave's
      "shot dave.png\n"
      "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n";  // quit through the menu
  const processResult result = run.run(script, 60000);
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_EQ(server.scriptFailures(), 0);
  EXPECT_EQ(compareWithReference(run.shot("bob.png"), "scripts-bob.png"), "");
  EXPECT_EQ(compareWithReference(run.shot("dave.png"), "scripts-dave.png"), "");
}

}  // namespace
