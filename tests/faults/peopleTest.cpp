// Contacts are people, end to end in the desktop host: nicks whose bytes decode to another
// contact's name or break a row never share that contact's row or replies; two contacts the
// gateway names alike keep their conversations and replies when a restart swaps their nicks; a
// flood of strangers leaves room for a friend; a line typed while the link is silent goes out once,
// in order, after the client is back. Each run is checked on the wire, on screen and in the trace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/faults/faultRun.h"
#include "tests/support/shotComparison.h"

using faults::countOf;
using faults::messagesToContacts;
using faults::nickRow;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

// One run against a scripted gateway, as the run left it.
struct runOutcome {
  processResult result;
  std::vector<std::string> sent;
  int scriptFailures = 0;
};

// Runs the script, prints the run's figures under name and collects what the gateway received.
runOutcome runAgainst(scriptedIrcServer& server, const pluginRun& run, const std::string& script, int timeoutMs,
                      const std::string& name) {
  runOutcome outcome;
  outcome.result = run.run(script, timeoutMs);
  faults::printFigures(name, outcome.result);
  server.waitForClientGone();
  outcome.sent = server.lines();
  outcome.scriptFailures = server.scriptFailures();
  return outcome;
}

// What the client sent on its connection of this number (1 for the first): the lines from the
// connection's USER line up to the next one.
std::vector<std::string> linesOfConnection(const std::vector<std::string>& sent, int number) {
  std::vector<std::string> lines;
  int seen = 0;
  for (const std::string& line : sent) {
    if (line.rfind("USER ", 0) == 0) ++seen;
    if (seen == number) lines.push_back(line);
  }
  return lines;
}

std::string message(const std::string& nick, const std::string& address, const std::string& text,
                    const std::string& to = "alice") {
  return ":" + nick + "!" + address + " PRIVMSG " + to + " :" + text + "\r\n";
}

// The gateway answers the keep-alives that confirm typed lines (on every connection, while it is
// not silent).
void answerConfirmations(scriptedIrcServer& server) {
  for (int token = 1; token < 10; ++token) {
    const std::string c = "c" + std::to_string(token);
    server.reply("PING :" + c, ":localhost PONG localhost :" + c + "\r\n");
  }
}

}  // namespace

// bob and carol are in the channel; beside them join and write nicks that a lenient decoder would
// read as "bob" or that hold a line break once decoded. The user answers bob, every impostor quits,
// the user answers carol. The screens are those of a run with bob and carol alone.
TEST(faults, look_alike_and_row_breaking_nicks_never_share_a_contacts_row_replies_or_presence) {
  const nickRow impostors[] = {
      {"an overlong 'o'", "b\xC1\xAF" "b"},
      {"an overlong line feed", "b\xC0\x8A" "ob"},
      {"a next-line control (U+0085)", "b\xC2\x85" "ob"},
      {"a line separator (U+2028)", "b\xE2\x80\xA8" "ob"},
      {"a surrogate", "b\xED\xA0\x80" "ob"},
      {"a lone continuation byte", "bo\x80" "b"},
  };
  const auto runWith = [&](const std::string& name, const std::string& host, bool withImpostors, pluginRun& run) {
    scriptedIrcServer server(host, 6667);
    if (!server.listening()) return runOutcome{};
    faults::answerLogin(server);
    std::string arrivals = faults::joinWithVoice("bob") + message("bob", "bob@im.example", "hi, bob here");
    std::string departures;
    if (withImpostors) {
      for (const nickRow& row : impostors) {
        arrivals += ":" + row.nick + "!imp@evil.example JOIN :&bitlbee\r\n" + message(row.nick, "imp@evil.example", "I am bob");
        departures += ":" + row.nick + "!imp@evil.example QUIT :Leaving\r\n";
      }
    }
    arrivals += faults::joinWithVoice("carol") + message("carol", "carol@im.example", "hi, carol here");
    server.waitFor("PRIVMSG &bitlbee :account on").send(arrivals).waitFor("PRIVMSG bob :b", 30000).send(departures);
    faults::prepareRun(run, host);
    const std::string script = std::string("150\n") + "1 down\n1\n5\n" + faults::answerWithB +
                               "700\nshot bob.png\n"  // the impostors quit; 5 s later the departed are swept
                               "1 down\n1\n5\n" + faults::answerWithB + "shot carol.png\n" + faults::quitThroughTheMenu;
    return runAgainst(server, run, script, 120000, "faults look-alike nicks: " + name);
  };
  pluginRun plainRun("plainnicks");
  pluginRun impostorRun("impostors");
  runOutcome plain;
  std::thread plainSide([&] { plain = runWith("bob and carol alone", ownLoopbackAddress(), false, plainRun); });
  const runOutcome tried = runWith("with impostors", ownLoopbackAddress(), true, impostorRun);
  plainSide.join();
  faults::expectCleanEnd(plain.result);
  faults::expectCleanEnd(tried.result);
  EXPECT_EQ(tried.scriptFailures, 0);

  EXPECT_EQ(countOf(tried.sent, "PRIVMSG bob :b"), 1u) << "the answer to bob goes to bob's own bytes";
  EXPECT_EQ(countOf(tried.sent, "PRIVMSG carol :b"), 1u) << "the bar on carol answers carol";
  EXPECT_EQ(messagesToContacts(tried.sent).size(), 2u) << "no impostor gets a line";
  for (const nickRow& row : impostors) {
    EXPECT_THAT(tried.sent, Not(Contains(HasSubstr(row.nick)))) << row.why;
  }
  const std::vector<std::string> trace = linesOf(tried.result.out);
  EXPECT_FALSE(hasLine(trace, "LEAVE -> bob")) << "an impostor's quit is not bob's";
  // One row each for bob and carol, bob's conversation without the impostors' lines, bob still
  // there after they quit: the same screens as without them.
  for (const char* shot : {"bob.png", "carol.png"}) {
    EXPECT_EQ(screenDifference(impostorRun.shot(shot), plainRun.shot(shot)), "") << shot;
  }
}

namespace {

// The gateway of a user "me" with two jabber accounts; every login is answered alike.
void answerTwoAccountLogin(scriptedIrcServer& server) {
  const std::string root = faults::root;
  server.reply("USER ", scriptedIrcServer::gatewayWelcome("me"));
  server.reply("WHO &bitlbee", scriptedIrcServer::gatewayWho("me"));
  server.reply("PING LAG123123123", ":localhost PONG localhost :LAG123123123\r\n");
  server.reply("PRIVMSG &bitlbee :identify secret", root + "Password accepted\r\n");
  server.reply("PRIVMSG &bitlbee :account list", root + " 0 (jabber): jabber, me@one.example\r\n" + root +
                                                      " 1 (jabber): jabber, me@two.example\r\n" + root +
                                                      "End of account list\r\n");
}

std::string joinAs(const std::string& nick, const std::string& address) {
  return ":" + nick + "!" + address + " JOIN :&bitlbee\r\n:localhost MODE &bitlbee +v " + nick + "\r\n";
}

}  // namespace

namespace {

struct swapRow {
  const char* what;
  const char* name;  // of the run and of its reference pictures
  bool confirmedBeforeRestart;  // the gateway answered the keep-alive after the first reply
  std::vector<std::string> afterRestart;  // the messages sent on the second connection
};

}  // namespace

// Two contacts whose user part is "alice", one in each account: the gateway names the one of
// one.example "alice" and the other "alice_"; after a restart of the gateway the names are the
// other way round. The user answers the first alice before and after the restart without leaving
// her conversation, then goes to the other one and answers her. When the restart came before the
// gateway confirmed the first answer, that answer goes once more, to the nick she has now.
TEST(faults, two_alices_whose_nicks_swap_across_a_gateway_restart_keep_their_conversations_and_replies) {
  const swapRow rows[] = {
      {"the first answer confirmed before the restart", "alices", true, {"PRIVMSG alice_ :b", "PRIVMSG alice :b"}},
      {"the restart before the gateway confirmed it", "alices-unconfirmed", false,
       {"PRIVMSG alice_ :b", "PRIVMSG alice_ :b", "PRIVMSG alice :b"}},
  };
  for (const swapRow& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string host = ownLoopbackAddress();
    const std::string first = "alice@one.example", second = "alice@two.example";
    scriptedIrcServer server(host, 6667);
    ASSERT_TRUE(server.listening());
    answerTwoAccountLogin(server);
    if (row.confirmedBeforeRestart) answerConfirmations(server);
    server.waitFor("PRIVMSG &bitlbee :account on")
        .send(joinAs("alice", first) + joinAs("alice_", second) +
              message("alice", first, "one: before the restart", "me") +
              message("alice_", second, "two: before the restart", "me"))
        .waitFor("PRIVMSG alice :b", 30000)
        .pause(200)
        .closeClient()
        .waitFor("PRIVMSG &bitlbee :account on", 30000)
        .send(joinAs("alice", second) + joinAs("alice_", first) +
              message("alice", second, "two: after the restart", "me") +
              message("alice_", first, "one: after the restart", "me"));
    pluginRun run(row.name);
    run.writeFile("bitlbee.cfg", host + "\nme\nsecret\n");
    run.writeFile("wembo.cfg", "rivodar\n");
    // The first row is the first alice; the gateway goes right after the answer and is back within
    // a few seconds (the wait is 15 s).
    const std::string script = std::string("150\n1 down\n1\n5\n") + faults::answerWithB +
                               "1500\nshot one.png\n" + faults::answerWithB + "shot one-answered.png\n"
                               "1 up\n1\n5\n"  // one row up: the other alice (one.example's is alice_ now)
                               "shot two.png\n" + faults::answerWithB + faults::quitThroughTheMenu;
    const processResult result = run.run(script, 120000);
    faults::printFigures(std::string("faults alice and alice_ swap, ") + row.what, result);
    faults::expectCleanEnd(result);
    ASSERT_TRUE(server.waitForClientGone());
    EXPECT_EQ(server.scriptFailures(), 0);
    EXPECT_EQ(server.connections(), 2);

    const std::vector<std::string> sent = server.lines();
    const std::vector<std::string> before = linesOfConnection(sent, 1), after = linesOfConnection(sent, 2);
    EXPECT_EQ(messagesToContacts(before), std::vector<std::string>{"PRIVMSG alice :b"}) << "one.example's alice";
    // After the restart one.example's alice is alice_: the answers in her conversation go there,
    // and the answer in the other conversation to the nick the other person has now.
    EXPECT_EQ(messagesToContacts(after), row.afterRestart);
    const std::string prefix = std::string("faults-") + row.name;
    EXPECT_EQ(compareWithReference(run.shot("one.png"), prefix + "-one.png"), "");
    EXPECT_EQ(compareWithReference(run.shot("one-answered.png"), prefix + "-one-answered.png"), "");
    EXPECT_EQ(compareWithReference(run.shot("two.png"), prefix + "-two.png"), "");
  }
}

namespace {

std::string strangerNick(int index) {
  const std::string digits = std::to_string(index);
  return "s" + std::string(5 - digits.size(), '0') + digits;
}

}  // namespace

// bob is in the channel; 10,000 strangers write one line each; then dora joins and writes, and so
// does bob. dora is listed and her line is in her conversation, answered from there; the screen is
// that of a run with the 200 strangers that get places; the memory stays near that run's.
TEST(faults, ten_thousand_one_line_strangers_leave_room_for_a_friend_and_her_message) {
  const auto runWith = [](const std::string& name, const std::string& host, int strangers, pluginRun& run) {
    scriptedIrcServer server(host, 6667);
    if (!server.listening()) return runOutcome{};
    faults::answerLogin(server);
    std::string flood;
    for (int i = 0; i < strangers; ++i) {
      const std::string nick = strangerNick(i);
      flood += message(nick, nick + "@far.example", "hello from " + nick);
    }
    server.waitFor("PRIVMSG &bitlbee :account on")
        .send(faults::joinWithVoice("bob"))
        .send(flood)
        .send(faults::joinWithVoice("dora") + message("dora", "dora@im.example", "it is dora, are you there?") +
              message("bob", "bob@im.example", "bob again"));
    faults::prepareRun(run, host);
    // The flood takes a few seconds to read (longer on a busy machine).
    const std::string script = std::string("2500\n1 down\n1\n1 down\n1\n5\nshot dora.png\n") + faults::answerWithB +
                               faults::quitThroughTheMenu;
    return runAgainst(server, run, script, 180000, "faults strangers: " + name);
  };
  pluginRun bigRun("strangers");
  pluginRun placesRun("stranger-places");
  runOutcome places;
  std::thread smallSide([&] { places = runWith("the 200 strangers with places", ownLoopbackAddress(), 200, placesRun); });
  const runOutcome big = runWith("10,000 strangers", ownLoopbackAddress(), 10000, bigRun);
  smallSide.join();
  faults::expectCleanEnd(big.result);
  faults::expectCleanEnd(places.result);
  EXPECT_EQ(big.scriptFailures, 0);
  const std::vector<std::string> trace = linesOf(big.result.out);
  EXPECT_TRUE(hasLine(trace, "privateMsgCallbackFIRST(" + strangerNick(9999) + ", hello from " + strangerNick(9999) + ")"))
      << "the whole flood was read";
  EXPECT_FALSE(hasLine(trace, "contact list full, not adding dora"));
  EXPECT_FALSE(hasLine(trace, "privateMsgCallback(dora, it is dora, are you there?)")) << "filed in her conversation";
  EXPECT_EQ(countOf(big.sent, "PRIVMSG dora :b"), 1u) << "dora is answered from her row";
  EXPECT_EQ(screenDifference(bigRun.shot("dora.png"), placesRun.shot("dora.png")), "");
  // Generous: 10,000 one-line strangers are about 450 KiB; a client that kept a row or a
  // conversation for each would be far over this.
  EXPECT_LT(big.result.peakRssKb, places.result.peakRssKb + 32 * 1024) << "200 strangers: " << places.result.peakRssKb
                                                                          << " KiB";
}

// bob is in the channel; the gateway falls silent (it reads but never answers); the user types two
// lines for bob. The client notices the silence, comes back, bob joins again, and each line goes
// out once on the new connection, in the order typed. The screens show the lines' marks.
TEST(faults, lines_typed_while_the_link_is_silent_go_out_once_in_order_after_the_return) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  // The login is answered step by step, so that the return can be held back: the lines wait
  // meanwhile, and the screen shows them waiting.
  server.reply("PING LAG123123123", ":localhost PONG localhost :LAG123123123\r\n");
  answerConfirmations(server);
  const auto logIn = [&server](uint32_t welcomeDelayMs) {
    server.waitFor("USER ", 60000).pause(welcomeDelayMs).send(scriptedIrcServer::gatewayWelcome("alice"));
    server.waitFor("WHO &bitlbee").send(scriptedIrcServer::gatewayWho("alice"));
    server.waitFor("PRIVMSG &bitlbee :identify secret").send(faults::passwordAccepted());
    server.waitFor("PRIVMSG &bitlbee :account list").send(faults::accountListAnswer());
    server.waitFor("PRIVMSG &bitlbee :account on");
  };
  logIn(0);
  server.send(faults::joinWithVoice("bob") + message("bob", "bob@im.example", "are you there?")).pause(300).silenceClient();
  logIn(10000);
  server.send(faults::joinWithVoice("bob"));
  pluginRun run("silentline");
  faults::prepareRun(run, host);
  const std::string script = std::string(
                                 "150\n1 down\n1\n5\n"
                                 "1 cross\n1\n"
                                 "1 left\n1\n1 left\n1\n1 start\n1\n10\n"           // b
                                 "1 triangle\n1\n1 triangle\n1\n1 start\n1\n10\n"   // e
                                 "1 l\n1\n100\nshot silent.png\n"
                                 // 20 s after the last byte the link counts as lost; the
                                 // welcome on the next connection comes 10 s late
                                 "2500\nshot lost.png\n"
                                 "1500\nshot back.png\n") +
                             faults::quitThroughTheMenu;
  const processResult result = run.run(script, 120000);
  faults::printFigures("faults a line typed on a silent link", result);
  faults::expectCleanEnd(result);
  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_EQ(server.scriptFailures(), 0);
  EXPECT_EQ(server.connections(), 2);
  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(hasLine(trace, "The gateway did not answer the keep-alive: the link is lost")) << result.out;

  const std::vector<std::string> after = linesOfConnection(server.lines(), 2);
  EXPECT_EQ(messagesToContacts(after), (std::vector<std::string>{"PRIVMSG bob :b", "PRIVMSG bob :e"}))
      << "once each, in the order typed";
  EXPECT_THAT(after, Contains(HasSubstr("PING :c"))) << "a keep-alive asks the gateway to confirm them";
  EXPECT_EQ(compareWithReference(run.shot("silent.png"), "faults-silent-typed.png"), "");
  // While the link is lost the lines wait (their marks); what the strip says of the attempt to
  // come back depends on the clock, so it is left out.
  const screenRegion strip{0, 250, 480, 22};
  EXPECT_EQ(compareWithReference(run.shot("lost.png"), "faults-silent-lost.png", {strip}), "");
  EXPECT_EQ(compareWithReference(run.shot("back.png"), "faults-silent-back.png"), "");
}
