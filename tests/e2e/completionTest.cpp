// The built plug-in in the desktop host with the shipped word file, against a scripted gateway on
// its own loopback address: a line typed with words taken from the completion strip arrives at the
// gateway byte for byte, and only lines to a contact are kept among the user's words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/gridTyping.h"
#include "tests/support/hostProcess.h"
#include "tests/support/loopbackAddress.h"
#include "tests/support/pluginRun.h"
#include "tests/support/scriptedIrcServer.h"

using testing::Contains;

namespace {

const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";
const char* const quitThroughTheMenu = "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n";
const char* const rTapped = "1 r\n1\n";
const char* const enter = "1 down\n1\n";

std::string joinWithVoice(const std::string& nick) {
  return ":" + nick + "!" + nick + "@im.example JOIN :&bitlbee\r\n:localhost MODE &bitlbee +v " + nick + "\r\n";
}

TEST(completion, a_line_typed_with_words_of_the_strip_arrives_byte_for_byte_and_only_lines_to_contacts_are_learned) {
  const std::string host = ownLoopbackAddress();
  pluginRun run("completion");
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  std::filesystem::create_symlink(std::filesystem::path(WEMBO_PLUGIN_DIR) / "words.dict", run.pluginFolder() / "words.dict");
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  server.actAsGateway("alice");
  server.reply("PRIVMSG &bitlbee :identify secret", root + "Password accepted\r\n", true);
  server.reply("PRIVMSG &bitlbee :account list", root + "0. JABBER, alice@jabber.example\r\n" + root + "End of account list\r\n", true);
  server.waitFor("PRIVMSG &bitlbee :account on").send(joinWithVoice("bob"));
  // To the control channel (no contact selected): "he", R takes "here ", R again the word that
  // most often follows it, then "go" typed and Enter. Then to bob (start: the contacts, down: bob).
  const processResult result = run.run(std::string("30\n1 cross\n1\n") + gridTyping("he") + rTapped + rTapped +
                                       gridTyping("go") + enter + "1 start\n1\n1 down\n1\n1 cross\n1\n" +
                                       gridTyping("hi bob") + enter + "5\n" + quitThroughTheMenu);
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_THAT(server.lines(), Contains("PRIVMSG &bitlbee :here to go")) << result.out;
  EXPECT_NE(result.out.find("Word file: 16000 words"), std::string::npos) << result.out;
  EXPECT_THAT(server.lines(), Contains("PRIVMSG bob :hi bob"));
  // A line to the control channel may hold a password: nothing of it is learned; bob's line is.
  std::ifstream file(run.pluginFolder() / "words.user");
  std::stringstream own;
  own << file.rdbuf();
  EXPECT_EQ(own.str(), "wembo-user-words 1\nw 1 hi\nw 1 bob\np 1 hi bob\n");
}

}  // namespace
