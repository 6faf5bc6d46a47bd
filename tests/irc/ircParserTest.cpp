// The parser alone: every recognised line as one table (line in, callbacks, members, lines sent,
// state), plus nickOfPrefix and removeMember.
#include <gmock/gmock.h>

#include "irc/ircParser.h"
#include "tests/irc/recordingListener.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The send function records every string the parser hands it and always reports success; listener
// and sent come before parser because the parser is built with pointers to them.
struct parserHarness {
  recordingListener listener;
  std::vector<std::string> sent;
  ircParser parser{"&bitlbee", "me", &listener, [this](const std::string& bytes) {
                     sent.push_back(bytes);
                     return true;
                   }};

  // Nicks in list order, for comparing with the table's expected members.
  std::vector<std::string> memberNicks() const {
    std::vector<std::string> nicks;
    for (const channelMember& m : parser.members()) nicks.push_back(m.nick);
    return nicks;
  }
};

// A twelve-word WHO reply for the channel; the rows that need bob already listed run it as setup.
const std::string bobWho = ":srv 352 me &bitlbee u h srv bob H :0 Bob B";

TEST(ircParser, handlesEveryRecognisedLineAsTheTableSays) {
  // States are plain numbers so rows stay short; calls use the recording listener's "kind number
  // text" form.
  struct row {
    const char* what;
    int32_t stateBefore;
    std::vector<std::string> setup;  // lines processed first; their calls are not checked
    std::string line;
    std::vector<std::string> calls;
    std::vector<std::string> membersAfter;
    std::vector<std::string> sent;
    int32_t stateAfter;
  };
  // Notable rows: 001 or 005 moves state 2 to 3 silently but is text in state 4; 315 moves 3 to 4;
  // our own JOIN sends WHO without changing the state.
  const std::vector<row> rows = {
      {"PING is answered with PONG", 4, {}, "PING :abc", {"server 3 Ping? Pong!"}, {}, {"PONG :abc\r\n"}, 4},
      {"a welcome in state 2 only moves to 3", 2, {}, ":srv 001 me :Welcome", {}, {}, {}, 3},
      {"a welcome in state 4 is server text", 4, {}, ":srv 001 me :Welcome", {"server 3 Welcome"}, {}, {}, 4},
      {"005 in state 2 also registers", 2, {}, ":srv 005 me PREFIX=(ohv)@%+ :are supported", {}, {}, {}, 3},
      {"006 is not a welcome", 2, {}, ":srv 006 me :x", {"server 0 :srv 006 me :x"}, {}, {}, 2},
      {"MOTD start is server text", 4, {}, ":srv 375 me :- MOTD", {"server 3 - MOTD"}, {}, {}, 4},
      {"MOTD end without text is raw", 4, {}, ":srv 376 me", {"server 0 :srv 376 me"}, {}, {}, 4},
      {"nick in use gives the nick", 2, {}, ":srv 433 * me :Nickname is already in use", {"server 7 me"}, {}, {}, 2},
      {"unknown command is a rejection", 4, {}, ":srv 421 me FOO :Bad command", {"server 6 me FOO :Bad command"}, {}, {}, 4},
      {"404 is a rejection", 4, {}, ":srv 404 me bob :Cannot send", {"server 6 me bob :Cannot send"}, {}, {}, 4},
      {"silent numerics are recognised", 4, {}, ":srv 366 me &bitlbee :End of /NAMES list", {}, {}, {}, 4},
      {"315 ends the WHO list and joins", 3, {}, ":srv 315 me &bitlbee :End of /WHO list", {}, {}, {}, 4},
      {"a topic reply gives the text without the channel name", 4, {}, ":srv 332 me &bitlbee :Welcome here", {"change 0 Welcome here"}, {}, {}, 4},
      {"a topic reply without a text is raw", 4, {}, ":srv 332 me &bitlbee", {"server 0 :srv 332 me &bitlbee"}, {}, {}, 4},
      {"a WHO reply adds the member", 4, {}, bobWho, {}, {"bob"}, {}, 4},
      {"a WHO reply for another channel adds nothing", 4, {}, ":srv 352 me #other u h srv bob H :0 Bob", {}, {}, {}, 4},
      {"a WHO reply of ten words is ignored", 4, {}, ":srv 352 me &bitlbee u h srv bob H :0", {}, {}, {}, 4},
      {"a WHO reply of four words is ignored", 4, {}, ":srv 352 me &bitlbee", {}, {}, {}, 4},
      {"a repeated WHO reply keeps one entry", 4, {bobWho}, bobWho, {}, {"bob"}, {}, 4},
      {"our own JOIN asks for the member list", 3, {}, ":me!u JOIN :&bitlbee", {}, {}, {"WHO &bitlbee\r\n"}, 3},
      {"another JOIN adds the member", 4, {}, ":bob!u@h JOIN :&bitlbee", {"change 1 bob"}, {"bob"}, {}, 4},
      {"a JOIN to another channel is recognised and ignored", 4, {}, ":bob!u JOIN :#x", {}, {}, {}, 4},
      {"a JOIN without '!' keeps one entry per nick and reports the nick without its colon", 4, {":bob JOIN :&bitlbee"}, ":bob JOIN :&bitlbee", {"change 1 bob"}, {"bob"}, {}, 4},
      {"a PRIVMSG from a prefix without '!' comes from the nick without its colon", 4, {}, ":bob PRIVMSG me :hi", {"private bob hi"}, {}, {}, 4},
      {"PART without a blank after the channel is raw", 4, {bobWho}, ":bob!u PART &bitlbee", {"server 0 :bob!u PART &bitlbee"}, {"bob"}, {}, 4},
      {"PART removes the member", 4, {bobWho}, ":bob!u PART &bitlbee :bye", {"change 2 bob"}, {}, {}, 4},
      {"PART of another channel is silent", 4, {bobWho}, ":bob!u PART #x :bye", {}, {"bob"}, {}, 4},
      {"QUIT removes and reports", 4, {bobWho}, ":bob!u QUIT :Leaving", {"change 3 bob Leaving"}, {}, {}, 4},
      {"MODE +v voices a member", 4, {bobWho}, ":root!r MODE &bitlbee +v bob", {"mode root &bitlbee +v bob", "change 4 bob"}, {"bob"}, {}, 4},
      {"MODE -o deops a member", 4, {bobWho}, ":root!r MODE &bitlbee -o bob", {"mode root &bitlbee -o bob", "change 7 bob"}, {"bob"}, {}, 4},
      {"MODE +h half-ops a member", 4, {bobWho}, ":root!r MODE &bitlbee +h bob", {"mode root &bitlbee +h bob", "change 8 bob"}, {"bob"}, {}, 4},
      {"MODE of a stranger reports only the mode", 4, {}, ":root!r MODE &bitlbee +v bob", {"mode root &bitlbee +v bob"}, {}, {}, 4},
      {"MODE +vv with two nicks voices both", 4, {bobWho, ":al!u JOIN :&bitlbee"}, ":root!r MODE &bitlbee +vv bob al", {"mode root &bitlbee +vv bob al", "change 4 bob", "change 4 al"}, {"bob", "al"}, {}, 4},
      {"MODE +v-o pairs each letter with its nick", 4, {bobWho, ":al!u JOIN :&bitlbee"}, ":root!r MODE &bitlbee +v-o al bob", {"mode root &bitlbee +v-o al bob", "change 4 al", "change 7 bob"}, {"bob", "al"}, {}, 4},
      {"MODE +tv skips the letter without a nick", 4, {bobWho}, ":root!r MODE &bitlbee +tv bob", {"mode root &bitlbee +tv bob", "change 4 bob"}, {"bob"}, {}, 4},
      {"a trailing blank after the nick is ignored", 4, {bobWho}, ":root!r MODE &bitlbee +v bob ", {"mode root &bitlbee +v bob ", "change 4 bob"}, {"bob"}, {}, 4},
      {"a user MODE without argument is raw", 4, {}, ":me!me@h MODE me :+s", {"server 0 :me!me@h MODE me :+s"}, {}, {}, 4},
      {"NICK reports and keeps the member", 4, {bobWho}, ":bob!u NICK :bobby", {"server 5 bob bobby"}, {"bob"}, {}, 4},
      {"a private message", 4, {}, ":bob!u PRIVMSG me :hi", {"private bob hi"}, {}, {}, 4},
      {"a channel message", 4, {}, ":root!r PRIVMSG &bitlbee :hello", {"channelMsg root hello"}, {}, {}, 4},
      {"PRIVMSG without text is raw", 4, {}, ":root!r PRIVMSG me", {"server 0 :root!r PRIVMSG me"}, {}, {}, 4},
      {"TOPIC gives setter and topic", 4, {}, ":bob!u TOPIC #any :new", {"change 0 bob new"}, {}, {}, 4},
      {"a prefixed NOTICE", 4, {}, ":srv NOTICE * :hello", {"server 4 * :hello"}, {}, {}, 4},
      {"an unprefixed NOTICE", 4, {}, "NOTICE AUTH :hello", {"server 3 NOTICE AUTH :hello"}, {}, {}, 4},
      {"PONG is silent", 4, {}, ":srv PONG srv :LAG1", {}, {}, {}, 4},
      {"INVITE is silent", 4, {}, ":bob!u INVITE me :&x", {}, {}, {}, 4},
      {"ERROR is raw", 4, {}, "ERROR :Closing Link", {"server 0 ERROR :Closing Link"}, {}, {}, 4},
      {"a single word is raw", 4, {}, "PING", {"server 0 PING"}, {}, {}, 4},
  };
  // Each row gets a fresh harness; after the setup lines, calls and sent are cleared so only the
  // row's own line is checked.
  for (const row& r : rows) {
    parserHarness h;
    h.parser.setState(static_cast<ircConnectionState>(r.stateBefore));
    for (const std::string& line : r.setup) h.parser.processLine(line);
    h.listener.calls.clear();
    h.sent.clear();
    h.parser.processLine(r.line);
    EXPECT_EQ(h.listener.calls, r.calls) << r.what;
    EXPECT_EQ(h.memberNicks(), r.membersAfter) << r.what;
    EXPECT_EQ(h.sent, r.sent) << r.what;
    EXPECT_EQ(static_cast<int32_t>(h.parser.state()), r.stateAfter) << r.what;
  }
}

TEST(ircParser, fillsEveryMemberFieldFromWhoAndJoin) {
  parserHarness h;
  // The flags "H@%+" set voice, operator and half-operator together; the full name keeps only
  // "User" from "User manager".
  h.parser.processLine(":localhost 352 me &bitlbee root localhost srv root H@%+ :0 User manager");
  // The user and host come from the JOIN prefix "bob!bu@bh"; a JOIN gives no full name and no
  // flags.
  h.parser.processLine(":bob!bu@bh JOIN :&bitlbee");
  ASSERT_EQ(h.parser.members().size(), 2u);
  const channelMember& root = h.parser.members().front();
  EXPECT_EQ(root.user, "root");
  EXPECT_EQ(root.host, "localhost");
  EXPECT_EQ(root.fullName, "User");
  EXPECT_TRUE(root.voice && root.channelOperator && root.halfOperator);
  const channelMember& bob = h.parser.members().back();
  EXPECT_EQ(bob.user, "bu");
  EXPECT_EQ(bob.host, "bh");
  EXPECT_EQ(bob.fullName, "");
  EXPECT_FALSE(bob.voice || bob.channelOperator || bob.halfOperator);
  // +v and then -v change voice on the listed member in place.
  h.parser.processLine(":root!r MODE &bitlbee +v bob");
  EXPECT_TRUE(h.parser.members().back().voice);
  h.parser.processLine(":root!r MODE &bitlbee -v bob");
  EXPECT_FALSE(h.parser.members().back().voice);
}

TEST(ircParser, takesTheNickOfAPrefixUpToTheFirstBang) {
  // A leading colon is dropped and the nick ends at the first '!', so ":!x" gives an empty nick.
  EXPECT_EQ(ircParser::nickOfPrefix(":bob!u@h"), "bob");
  EXPECT_EQ(ircParser::nickOfPrefix("bob!u"), "bob");
  EXPECT_EQ(ircParser::nickOfPrefix(":srv"), "srv");
  EXPECT_EQ(ircParser::nickOfPrefix(":!x"), "");
  EXPECT_EQ(ircParser::nickOfPrefix(""), "");
}

TEST(ircParser, removesOnlyTheFirstMemberWithExactlyThatNick) {
  parserHarness h;
  h.parser.processLine(":a!u JOIN :&bitlbee");
  h.parser.processLine(":ab!u JOIN :&bitlbee");
  // Removing "a" leaves "ab", so removal does not match prefixes.
  h.parser.removeMember("a");
  EXPECT_THAT(h.memberNicks(), ElementsAre("ab"));
  h.parser.removeMember("nobody");
  EXPECT_THAT(h.memberNicks(), ElementsAre("ab"));
  h.parser.removeMember("ab");
  EXPECT_THAT(h.memberNicks(), IsEmpty());
}

}  // namespace

TEST(ircParser, aFloodOfJoinsAndWhoRepliesKeepsAtMostTheMemberLimitButReportsEveryJoin) {
  parserHarness h;
  // Five joins past memberLimit, so the list overflows.
  const size_t joins = ircParser::memberLimit + 5;
  for (size_t i = 0; i < joins; ++i) {
    h.parser.processLine(":n" + std::to_string(i) + "!u@h JOIN :&bitlbee");
  }
  // A WHO reply for a new nick is also refused once the list is full.
  h.parser.processLine(":srv 352 me &bitlbee u h srv late H :0 Late");
  EXPECT_EQ(h.parser.members().size(), ircParser::memberLimit);
  // Every join is reported, including the five that were not listed, and the last report names
  // n(joins-1).
  EXPECT_EQ(h.listener.calls.size(), joins);
  EXPECT_EQ(h.listener.calls.back(), "change 1 n" + std::to_string(joins - 1));
  // A member leaving makes room again.
  h.parser.processLine(":n0!u@h PART &bitlbee :bye");
  h.parser.processLine(":srv 352 me &bitlbee u h srv late H :0 Late");
  EXPECT_EQ(h.memberNicks().back(), "late");
}
