// The built plug-in in the desktop host against a scripted gateway on its own loopback address:
// a reply with accented letters, typed on either keyboard, arrives at the gateway as UTF-8 byte
// for byte, and a line longer than one message arrives as several, cut between words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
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

std::string joinWithVoice(const std::string& nick) {
  return ":" + nick + "!" + nick + "@im.example JOIN :&bitlbee\r\n:localhost MODE &bitlbee +v " + nick + "\r\n";
}

// Logs alice in and has bob join.
void actAsGatewayWithBob(scriptedIrcServer& server) {
  server.actAsGateway("alice");
  server.reply("PRIVMSG &bitlbee :identify secret", root + "Password accepted\r\n", true);
  server.reply("PRIVMSG &bitlbee :account list", root + "0. JABBER, alice@jabber.example\r\n" + root + "End of account list\r\n", true);
  server.waitFor("PRIVMSG &bitlbee :account on").send(joinWithVoice("bob"));
}

// "olé ça" on the grid: each accented letter is its plain letter, then R held with up once a step.
std::string gridAccentedReply() {
  const std::string variant = "1 r\n1 r up\n1 r\n1\n";
  return gridTyping("ole") + variant + gridTyping(" c") + variant + gridTyping("a");
}

// "olé ça" on the chord keyboard: each letter is a first and a second press; for an accent, circle
// is tapped while the first press is held.
std::string chordAccentedReply() {
  return "1 up\n1\n1 up\n1\n"                                    // o
         "1 right\n1\n1 up\n1\n"                                 // l
         "1 triangle\n1 triangle circle\n1 triangle\n1\n1 triangle\n1\n"  // é
         "1 cross\n1\n"                                          // space
         "1 square\n1 square circle\n1 square\n1\n1 circle\n1\n"  // ç
         "1 triangle\n1\n1 circle\n1\n";                         // a
}

struct keyboardRun {
  const char* name;
  const char* choice;
  std::string openBob;  // from the contacts to bob's chat line
  std::string reply;
  std::string enter;
};

class accentedReply : public testing::TestWithParam<keyboardRun> {};

TEST_P(accentedReply, arrivesAtTheGatewayAsUtf8ByteForByte) {
  const keyboardRun& keys = GetParam();
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  actAsGatewayWithBob(server);
  pluginRun run(std::string("accents-") + keys.name);
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  run.writeFile("wembo.cfg", std::string(keys.choice) + "\n");
  const processResult result = run.run("30\n" + keys.openBob + keys.reply + keys.enter + "5\n" + quitThroughTheMenu);
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_THAT(server.lines(), Contains("PRIVMSG bob :ol\xC3\xA9 \xC3\xA7" "a")) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    keyboards, accentedReply,
    testing::Values(keyboardRun{"grid", "grid", "1 down\n1\n1 cross\n1\n", gridAccentedReply(), "1 down\n1\n"},
                    keyboardRun{"chord", "rivodar", "1 down\n1\n1 cross\n1\n", chordAccentedReply(), "1 start\n1\n"}),
    [](const testing::TestParamInfo<keyboardRun>& info) { return std::string(info.param.name); });

TEST(longLine, aLineLongerThanOneMessageArrivesAsSeveralCutBetweenWords) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  actAsGatewayWithBob(server);
  pluginRun run("long-line");
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  // 90 words "abc" and 20 words "kl" with a blank between each two: 429 bytes. A message of 90
  // "abc" and k "kl" takes 359 + 3 k bytes: 13 of them fit in 400 bytes, the other 7 follow.
  std::string words, first, second;
  for (int i = 0; i < 90; ++i) words += "abc ";
  first = words;
  for (int i = 0; i < 20; ++i) {
    words += i < 19 ? "kl " : "kl";
    if (i < 13) first += i < 12 ? "kl " : "kl";
    if (i >= 13) second += i < 19 ? "kl " : "kl";
  }
  const processResult result =
      run.run("30\n1 down\n1\n1 cross\n1\n" + gridTyping(words) + "1 down\n1\n5\n" + quitThroughTheMenu, 120000);
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_THAT(server.lines(), Contains("PRIVMSG bob :" + first));
  EXPECT_THAT(server.lines(), Contains("PRIVMSG bob :" + second));
  int toBob = 0;
  for (const std::string& line : server.lines()) toBob += line.rfind("PRIVMSG bob :", 0) == 0 ? 1 : 0;
  EXPECT_EQ(toBob, 2) << "nothing else, and nothing cut, goes to bob";
}

}  // namespace
