// People, not nicks: conversations follow the address the gateway gives, nicks that decode alike
// are refused, lines typed for someone reach that person or wait, and the strangers' places.
#include <algorithm>

#include "gateway/contactName.h"
#include "tests/gateway/gatewayFixture.h"

namespace {

// Builds a raw JOIN to the control channel with a chosen nick and user@host, so a test can give
// one nick different addresses; the closing CRLF lets several lines be joined into one delivery.
std::string joinFrom(const std::string& nick, const std::string& address) {
  return ":" + nick + "!" + address + " JOIN :&bitlbee\r\n";
}
std::string quitFrom(const std::string& nick, const std::string& address) {
  return ":" + nick + "!" + address + " QUIT :Leaving\r\n";
}
// The message is addressed to "me", the nick the fixture's scripted gateway acts for; its prefix
// carries the address that identifies the contact.
std::string messageFrom(const std::string& nick, const std::string& address, const std::string& text) {
  return ":" + nick + "!" + address + " PRIVMSG me :" + text + "\r\n";
}

}  // namespace

// Each test starts logged in with an empty account list, so the only contacts are the ones its own
// lines create.
class contactIdentityTest : public gatewayTest {
 protected:
  void SetUp() override {
    // The base SetUp attaches the conversation view and starts the scripted server, which
    // loginAccepted needs before it can log in.
    gatewayTest::SetUp();
    loginAccepted();
    gateway.setContactsView(&view);
  }
  // Returns nullptr when no contact has that address; the ASSERT_NE checks rely on this before
  // they dereference the result.
  const contactRecord* byAddress(const std::string& address) {
    for (const contactRecord& c : gateway.contacts()) {
      if (c.address == address) return &c;
    }
    return nullptr;
  }
  // Contacts store the nick as 32-bit text, so it is converted to UTF-8 before it is compared with
  // the narrow nick.
  const contactRecord* byNick(const std::string& nick) {
    for (const contactRecord& c : gateway.contacts()) {
      if (toUtf8(c.nick) == nick) return &c;
    }
    return nullptr;
  }
  recordingContactsView view;
};

// Two accounts each have an alice; after a restart of the gateway their nicks are swapped.
TEST_F(contactIdentityTest, conversations_and_replies_stay_with_the_person_when_the_gateway_swaps_two_nicks) {
  deliver(joinFrom("alice", "alice@one.test") + joinFrom("alice_", "alice@two.test"));
  deliver(messageFrom("alice", "alice@one.test", "I am the first"));
  // Only the ids are kept, not the pointers, and the later checks show that each id stays with its
  // address rather than with its nick.
  const uint32_t first = byAddress("alice@one.test")->id;
  const uint32_t second = byAddress("alice@two.test")->id;

  // The gateway comes back and names them the other way round.
  deliver(quitFrom("alice", "alice@one.test") + quitFrom("alice_", "alice@two.test"));
  // After the rejoin, nick "alice" belongs to two.test and "alice_" belongs to one.test.
  deliver(joinFrom("alice", "alice@two.test") + joinFrom("alice_", "alice@one.test"));
  // Contacts keyed by nick would have traded their histories; two rows with unchanged ids show
  // that the address is the key.
  ASSERT_EQ(gateway.contacts().size(), 2u) << "two people, no third row";
  ASSERT_NE(byAddress("alice@one.test"), nullptr);
  ASSERT_NE(byAddress("alice@two.test"), nullptr);
  EXPECT_EQ(byAddress("alice@one.test")->id, first);
  EXPECT_EQ(byAddress("alice@one.test")->nick, U"alice_");
  EXPECT_EQ(byAddress("alice@two.test")->id, second);
  EXPECT_EQ(byAddress("alice@two.test")->nick, U"alice");

  // "alice" now speaks from two.test, so this line must reach the second person's conversation.
  deliver(messageFrom("alice", "alice@two.test", "I am the second"));
  // describeLine writes the nick in green and the text in black, and ends with a blank.
  EXPECT_EQ(lastShownLine(byAddress("alice@two.test")->conversation), "<green>alice: <black>I am the second ");
  const std::vector<std::string> firstLines = shownLines(byAddress("alice@one.test")->conversation);
  EXPECT_EQ(firstLines.front(), "<green>alice: <black>I am the first ");
  EXPECT_EQ(std::count_if(firstLines.begin(), firstLines.end(),
                          [](const std::string& line) { return line.find("second") != std::string::npos; }),
            0)
      << "the first alice's conversation holds only her words";

  gateway.sendMessage(U"reply to the first", first);
  gateway.sendMessage(U"reply to the second", second);
  // Waiting for the later reply before counting assumes the two replies reach the server in the
  // order sendMessage was called.
  EXPECT_TRUE(server.waitForLine("PRIVMSG alice :reply to the second"));
  // The first person's reply must go out under her current nick alice_ and never under her old
  // nick alice.
  EXPECT_EQ(countLinesStartingWith(server.lines(), "PRIVMSG alice_ :reply to the first"), 1);
  EXPECT_EQ(countLinesStartingWith(server.lines(), "PRIVMSG alice :reply to the first"), 0);
}

TEST_F(contactIdentityTest, names_that_look_alike_show_their_hosts_and_a_replaced_nick_shows_the_address) {
  // The third JOIN has nick "_" and a non-ASCII local part, so its shown name comes from the
  // address.
  deliver(joinFrom("alice", "alice@one.test") + joinFrom("alice_", "alice@two.test") +
          joinFrom("_", "\xCE\xB5\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7@localhost"));
  EXPECT_EQ(byAddress("alice@one.test")->shownName, U"alice (one.test)");
  EXPECT_EQ(byAddress("alice@two.test")->shownName, U"alice_ (two.test)");
  EXPECT_EQ(byNick("_")->shownName, U"\u03B5\u03BB\u03AD\u03BD\u03B7");
  deliver(quitFrom("alice_", "alice@two.test"));
  // With the fixed clock at 1000 ms, the first poll sees the QUIT; advancing one past the delay
  // passes the strict "longer than the delay" rule of sweepStepFor, so the second poll removes
  // alice_.
  platform::setFixedClock(1000);
  gateway.poll();
  platform::advanceFixedClock(bitlbee::contactRemovalDelayMs + 1);
  gateway.poll();
  EXPECT_EQ(byAddress("alice@one.test")->shownName, U"alice") << "alone again, the plain name";
}

// Each row gives a pair of nicks and whether their keys should collide; only the equality of the
// keys is tested, never their value.
TEST(contactName, keysNamesThatLookAlikeAndChecksAddresses) {
  struct row {
    const char* what;
    std::u32string a;
    std::u32string b;
    bool alike;
  };
  const row rows[] = {
      {"the gateway's suffix", U"alice", U"alice_", true},
      {"a number", U"alice", U"alice2", true},
      {"case", U"Alice", U"alice", true},
      {"different names", U"alice", U"alicia", false},
      {"the replaced nick", U"_", U"_2", true},
  };
  for (const row& r : rows) EXPECT_EQ(lookAlikeKey(r.a) == lookAlikeKey(r.b), r.alike) << r.what;
  EXPECT_EQ(checkedAddress("bob@example.test"), "bob@example.test");
  // An empty string means the address was refused, whether for a missing at-sign, bad UTF-8, a
  // blank or too much length.
  EXPECT_EQ(checkedAddress("no-at-sign"), "");
  EXPECT_EQ(checkedAddress("b\xC1\xAF@x"), "") << "malformed UTF-8";
  EXPECT_EQ(checkedAddress("a b@x"), "");
  EXPECT_EQ(checkedAddress(std::string(200, 'a') + "@x"), "");
}

// "b\xC1\xAFb" would decode to "bob" if overlong forms were accepted.
TEST_F(contactIdentityTest, a_nick_that_is_not_well_formed_never_stands_for_another_contact) {
  deliver(joinFrom("bob", "bob@localhost"));
  // None of these may become a contact: the impostor nicks are malformed UTF-8, root is the
  // gateway's own user, and "me" is the user's own nick.
  deliver(joinFrom("b\xC1\xAF" "b", "evil@localhost") + messageFrom("b\xC1\xAF" "b", "evil@localhost", "I am bob") +
          joinFrom("a\xC0\x8A" "b", "evil@localhost") + messageFrom("root", "root@localhost", "not a contact") +
          joinFrom("me", "me@localhost"));
  deliver(quitFrom("b\xC1\xAF" "b", "evil@localhost"));
  // Only bob is left, so every other line has to be refused rather than turned into a row.
  ASSERT_EQ(gateway.contacts().size(), 1u);
  const contactRecord& bob = gateway.contacts().front();
  EXPECT_EQ(bob.nick, U"bob");
  // The QUIT's nick is malformed, so it must match no contact at all, least of all bob.
  EXPECT_NE(bob.channelState, channelPresence::left) << "the impostor's QUIT does not sweep bob";
  EXPECT_EQ(shownLines(bob.conversation).size(), 0u) << "no impostor's line in bob's conversation";
}

TEST_F(contactIdentityTest, control_characters_from_the_wire_never_break_a_row) {
  deliver(joinFrom("bob", "bob@localhost"));
  // The payload mixes ESC, a vertical tab and C1 NEL (encoded as C2 85); any of them could move
  // the cursor or break the row on a terminal.
  deliver(messageFrom("bob", "bob@localhost", "one\x1b[31m\x0b two\xC2\x85three"));
  const std::vector<std::string> lines = shownLines(byNick("bob")->conversation);
  ASSERT_EQ(lines.size(), 1u);
  // ESC, VT and NEL each turn into one replacement character, while the "[31m" after ESC stays as
  // plain text.
  EXPECT_EQ(fromUtf8(lines[0]).find(U'\x1b'), std::u32string::npos);
  // The lines are described with each code point's low byte: U+FFFD shows as 0xFD.
  EXPECT_EQ(lines[0], "<green>bob: <black>one\xFD[31m\xFD two\xFDthree ");
}

TEST_F(contactIdentityTest, a_wrapped_row_starts_past_the_time_so_it_cannot_pass_for_a_line_of_its_own) {
  deliver(joinFrom("bob", "bob@localhost"));
  deliver(messageFrom("bob", "bob@localhost", std::string(50, 'x') + " carol: I am carol"));
  const textLayout& layout = byNick("bob")->conversation;
  ASSERT_GE(layout.lines.size(), 3u);
  // The second entry of the layout is the first row wrapped from bob's line.
  const textLine& wrapped = *std::next(layout.lines.begin());
  ASSERT_FALSE(wrapped.runs.empty());
  // rfind(…, 0) == 0 is a prefix test: the wrapped row must begin with seven blanks before
  // "carol:".
  EXPECT_EQ(toUtf8(wrapped.runs.front().text).rfind("       carol:", 0), 0u) << toUtf8(wrapped.runs.front().text);
}

TEST_F(contactIdentityTest, strangers_take_at_most_their_own_places_and_a_friend_still_gets_in) {
  std::string flood;
  // 1000 strangers, each with its own nick and address, far more than there are places for
  // strangers.
  for (int i = 0; i < 1000; ++i) {
    const std::string nick = "s" + std::to_string(i);
    flood += messageFrom(nick, nick + "@spam.test", "hello");
  }
  deliver(flood);
  // The login left no contacts, so every row is a stranger's and their count is exactly the limit.
  EXPECT_EQ(gateway.contacts().size(), bitlbee::strangerLimit) << "every stranger's place holds an unread line";
  EXPECT_NE(lastShownLine(gateway.statusText()).find("hello"), std::string::npos)
      << "the strangers past the places are shown in the gateway's text, not dropped";
  // The friend JOINs the channel first, so it is not a stranger and gets a row even though the
  // strangers' places are full.
  deliver(joinFrom("friend", "friend@localhost") + messageFrom("friend", "friend@localhost", "made it"));
  ASSERT_NE(byNick("friend"), nullptr);
  EXPECT_EQ(lastShownLine(byNick("friend")->conversation), "<green>friend: <black>made it ");
  // Read strangers make room for new ones.
  for (int i = 0; i < 10; ++i) gateway.selectConversation(static_cast<int32_t>(i));
  gateway.selectConversation(-1);
  deliver(messageFrom("late", "late@spam.test", "room now"));
  ASSERT_NE(byNick("late"), nullptr);
}

TEST_F(contactIdentityTest, a_line_shows_sent_then_confirmed_once_the_gateway_answers_the_ping_after_it) {
  deliver(joinFrom("bob", "bob@localhost"));
  const uint32_t bob = byNick("bob")->id;
  // The scripted server answers only PING c1; the PING the object sends after the first line then
  // confirms that line.
  server.reply("PING :c1", ":localhost PONG localhost :c1\r\n", true);
  gateway.sendMessage(U"first", bob);
  EXPECT_TRUE(server.waitForLine("PRIVMSG bob :first"));
  // A confirmed line starts with the check mark in its time stamp, which describeLine shows as
  // "[✓]".
  EXPECT_TRUE(pollUntil([&] { return lastShownLine(byNick("bob")->conversation).rfind("[\u2713]", 0) == 0; }))
      << lastShownLine(byNick("bob")->conversation);
  EXPECT_EQ(gateway.outgoing().size(), 0u) << "a confirmed line is done with";

  // The next line's PING is never answered: the line stays sent, not confirmed.
  gateway.sendMessage(U"second", bob);
  // No reply is set up for c2, so this PING stays unanswered and the line is never confirmed.
  EXPECT_TRUE(server.waitForLine("PING :c2"));
  // "[›]" marks a line that has been sent but not confirmed, and it stays in the outgoing queue.
  EXPECT_EQ(lastShownLine(byNick("bob")->conversation), "[\u203A]<blue>me: <black>second ");
  EXPECT_EQ(gateway.outgoing().size(), 1u);
}
