// Replies reach exactly the contact on screen: nicks whose code points would collapse into another
// nick, a list of targets or the control channel go out as the gateway's own bytes; words no server
// could send as a nick never become a row or a target; a line typed for a contact that is swept
// meanwhile is kept as not sent and never becomes a gateway command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/faultRun.h"

using faults::countOf;
using faults::messagesToContacts;
using faults::nickRow;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

TEST(faults, a_reply_goes_to_exactly_the_nick_bytes_of_the_contact_and_refused_nicks_get_nothing) {
  const std::string host = ownLoopbackAddress();
  const nickRow accepted[] = {
      {"ASCII, the nick the next one would collapse into", "evil"},
      {"U+0100 between ev and il", "ev\xC4\x80il"},
      {"U+012C, low byte a comma", "a\xC4\xAC" "b"},
      {"U+0120, low byte a blank", "a\xC4\xA0" "b"},
      {"U+0126 first, low byte '&' (the control channel)", "\xC4\xA6" "bitlbee"},
      {"Latin-1 letter", "jos\xC3\xA9"},
  };
  const nickRow refused[] = {
      {"empty", ""},
      {"leading '&'", "&evil"},
      {"leading '#'", "#evil"},
      {"a comma", "ev,il"},
      {"over-long", std::string(65, 'x')},
  };
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  faults::answerLogin(server);
  std::string roster;
  for (const nickRow& row : accepted) roster += faults::joinWithVoice(row.nick);
  // Each refused word joins and writes as well: neither may list it.
  for (const nickRow& row : refused) {
    roster += faults::joinWithVoice(row.nick) + ":" + row.nick + "!x@im.example PRIVMSG alice :hello\r\n";
  }
  server.waitFor("PRIVMSG &bitlbee :account on").send(roster);

  pluginRun run("nicks");
  faults::prepareRun(run, host);
  // Every row of the list is selected in turn and answered once.
  std::string script = "60\n";
  for (size_t i = 0; i < std::size(accepted); ++i) script += std::string("1 down\n1\n5\n") + faults::answerWithB;
  const processResult result = run.run(script + faults::quitThroughTheMenu, 120000);
  faults::printFigures("faults nicks", result);
  faults::expectCleanEnd(result);

  ASSERT_TRUE(server.waitForClientGone());
  const std::vector<std::string> sent = server.lines();
  for (const nickRow& row : accepted) {
    EXPECT_EQ(countOf(sent, "PRIVMSG " + row.nick + " :b"), 1u) << row.why;
  }
  EXPECT_EQ(messagesToContacts(sent).size(), std::size(accepted)) << "one line per message, nothing else";
  EXPECT_THAT(sent, Not(Contains(HasSubstr("PRIVMSG &bitlbee :b")))) << "no reply became a gateway command";
  const std::vector<std::string> trace = linesOf(result.out);
  for (const nickRow& row : refused) {
    EXPECT_TRUE(hasLine(trace, "not a nick, not adding '" + row.nick + "'")) << row.why << "\n" << result.out;
  }
}

namespace {

struct sweptRow {
  const char* what;
  std::string afterLeaving;  // what the gateway sends once bob has been swept
  bool reachesBob;           // the finished line goes to bob (else it waits for him)
};

}  // namespace

// bob's line is begun, bob leaves while the line is still being typed (he is not swept while the
// chat line is open for him), then the line is finished and sent.
TEST(faults, a_line_typed_for_a_contact_that_left_meanwhile_goes_to_that_contact_or_waits_for_him) {
  const sweptRow rows[] = {
      {"bob stays away", "", false},
      {"bob comes back before the line is sent", faults::joinWithVoice("bob"), true},
      // A gateway command typed now would answer it.
      {"the gateway asks the user a question meanwhile",
       faults::root + "New request: accept bob@im.example as a contact? Answer yes or no\r\n", false},
      {"carol leaves too (their IM server dropped)", ":carol!carol@im.example QUIT :Leaving...\r\n", false},
  };
  for (const sweptRow& row : rows) {
    const std::string host = ownLoopbackAddress();
    scriptedIrcServer server(host, 6667);
    ASSERT_TRUE(server.listening());
    faults::answerLogin(server);
    // bob's first line tells the gateway that the user is typing the next one.
    server.waitFor("PRIVMSG &bitlbee :account on")
        .send(faults::joinWithVoice("bob") + faults::joinWithVoice("carol"))
        .waitFor("PRIVMSG bob :b", 30000)
        .send(":bob!bob@im.example QUIT :Leaving...\r\n")
        .pause(5500)
        .send(row.afterLeaving);
    pluginRun run("swept");
    faults::prepareRun(run, host);
    const std::string script =
        "60\n"
        "1 down\n1\n5\n"                   // bob
        "1 cross\n1\n"                     // the chat input
        "1 left\n1\n1 left\n1\n"           // b
        "1 start\n1\n"                     // sent to bob; bob leaves at once
        "1 triangle\n1\n1 triangle\n1\n"   // e: the next line is begun for bob
        "700\n"                            // bob has left; the line stays his
        "1 left\n1\n1 left\n1\n"           // b
        "1 start\n1\n10\n"                 // Enter: "eb"
        "1 l\n1\n5\n" +
        std::string(faults::quitThroughTheMenu);
    const processResult result = run.run(script, 120000);
    faults::printFigures(std::string("faults swept: ") + row.what, result);
    faults::expectCleanEnd(result);

    ASSERT_TRUE(server.waitForClientGone());
    EXPECT_EQ(server.scriptFailures(), 0) << row.what;
    const std::vector<std::string> sent = server.lines();
    const std::vector<std::string> trace = linesOf(result.out);
    EXPECT_THAT(sent, Not(Contains(HasSubstr("PRIVMSG &bitlbee :eb")))) << row.what << ": never a gateway command";
    EXPECT_EQ(countOf(sent, "PRIVMSG bob :eb"), row.reachesBob ? 1u : 0u) << row.what;
    EXPECT_FALSE(hasLine(trace, "no contact to send to, not sent")) << row.what << ": bob is kept\n" << result.out;
    EXPECT_THAT(sent, Not(Contains(HasSubstr("PRIVMSG carol")))) << row.what;
  }
}
