// Private messages, typed lines, the shown conversation and unread marks, against a scripted gateway.
#include <cstdio>

#include "tests/gateway/gatewayFixture.h"

class conversationTest : public gatewayTest {
 protected:
  void SetUp() override {
    gatewayTest::SetUp();
    loginAccepted();
    gateway.setContactsView(&view);
    deliver(joinLine("ann") + joinLine("bob"));
  }
  const textLayout& conversationOf(const std::string& nick) {
    for (const contactRecord& c : gateway.contacts()) {
      if (toNarrow(c.nick) == nick) return c.conversation;
    }
    ADD_FAILURE() << "no contact " << nick;
    return gateway.statusText();
  }
  recordingContactsView view;
};

TEST_F(conversationTest, a_message_to_the_shown_conversation_is_shown_without_an_unread_mark) {
  EXPECT_EQ(gateway.selectConversation(1), U"bob");
  conversation.changed = false;
  deliver(privmsgLine("bob", "hi"));
  EXPECT_EQ(lastShownLine(conversationOf("bob")), "<green>bob: <black>hi ");
  EXPECT_TRUE(conversation.changed);
  EXPECT_EQ(gateway.unreadTotal(), 0);
  EXPECT_FALSE(gateway.contacts().back().unread);
  EXPECT_EQ(shownLines(conversationOf("bob")).size(), 1u) << "shown once";
}

TEST_F(conversationTest, a_message_to_another_contact_marks_it_unread_once_and_selecting_clears_it) {
  int redraws = view.redraws;
  deliver(privmsgLine("bob", "hi"));
  EXPECT_EQ(lastShownLine(conversationOf("bob")), "<green>bob: <black>hi ");
  EXPECT_TRUE(gateway.contacts().back().unread);
  EXPECT_EQ(gateway.unreadTotal(), 1);
  EXPECT_EQ(conversation.unreadTotal, 1) << "the new-message mark is told";
  EXPECT_EQ(view.redraws, redraws + 1);
  EXPECT_TRUE(shownLines(gateway.statusText()).size() == 3u) << "the status text is untouched";

  deliver(privmsgLine("bob", "again"));
  EXPECT_EQ(gateway.unreadTotal(), 1);
  EXPECT_EQ(shownLines(conversationOf("bob")).size(), 2u);

  EXPECT_EQ(gateway.selectConversation(1), U"bob");
  EXPECT_FALSE(gateway.contacts().back().unread);
  EXPECT_EQ(gateway.unreadTotal(), 0);
  EXPECT_EQ(conversation.unreadTotal, 0);
  EXPECT_EQ(conversation.shown, &conversationOf("bob"));
}

TEST_F(conversationTest, a_private_message_from_the_gateway_user_is_dropped_with_its_trace) {
  deliver(":root!root@localhost PRIVMSG me :psst\r\n");
  EXPECT_TRUE(trace.contains("privateMsgCallback(root, psst)"));
  EXPECT_EQ(gateway.unreadTotal(), 0);
  EXPECT_EQ(gateway.contacts().size(), 2u);
  EXPECT_EQ(shownLines(gateway.statusText()).size(), 3u);
}

TEST_F(conversationTest, a_message_from_a_nick_outside_the_roster_makes_it_a_stranger_with_an_unread_message) {
  int redraws = view.redraws;
  deliver(privmsgLine("stranger", "psst"));
  ASSERT_EQ(gateway.contacts().size(), 3u);
  const contactRecord& stranger = gateway.contacts().back();
  EXPECT_EQ(stranger.nick, U"stranger");
  EXPECT_EQ(stranger.channelState, channelPresence::stranger);
  EXPECT_TRUE(stranger.unread);
  EXPECT_EQ(gateway.unreadTotal(), 1);
  EXPECT_EQ(view.redraws, redraws + 1);
  EXPECT_EQ(shownLines(stranger.conversation), (std::vector<std::string>{"<green>stranger: <black>psst "}));
  EXPECT_TRUE(shownLines(conversationOf("ann")).empty());
  EXPECT_EQ(shownLines(gateway.statusText()).size(), 3u);

  // The user answers from the chat line: the answer goes to the stranger's nick.
  EXPECT_EQ(gateway.selectConversation(2), U"stranger");
  gateway.sendMessage(U"who are you?");
  EXPECT_TRUE(server.waitForLine("PRIVMSG stranger :who are you?"));
  EXPECT_EQ(lastShownLine(stranger.conversation), "[\u203A]<blue>me: <black>who are you? ") << "sent, not yet confirmed";
  // A stranger is not swept: there is nothing it could leave.
  platform::advanceFixedClock(60000);
  gateway.poll();
  EXPECT_EQ(gateway.contacts().size(), 3u);
}

TEST_F(conversationTest, control_channel_texts_go_to_the_conversation_they_address_or_show_their_sender) {
  struct row {
    const char* what;
    std::string line;
    std::string bobsLast;    // bob's last conversation line afterwards
    std::string statusLast;  // the status text's last line afterwards
    int32_t unreadTotal;
  };
  const std::string status = shownStatus();
  const row rows[] = {
      {"a roster contact's reply to the user", ":bob!bob@localhost PRIVMSG &bitlbee :me: reply after channel\r\n",
       "<green>bob: <black>reply after channel ", status, 1},
      {"other talk keeps its sender's nick", ":bob!bob@localhost PRIVMSG &bitlbee :dave: not for me\r\n",
       "<green>bob: <black>reply after channel ", "<green>bob: <black>dave: not for me ", 1},
      {"the gateway's own text stays as it was", ":root!root@localhost PRIVMSG &bitlbee :me: a gateway notice\r\n",
       "<green>bob: <black>reply after channel ", "<black>me: a gateway notice ", 1},
      {"a stranger's message", ":carol!carol@localhost PRIVMSG &bitlbee :me: hi, carol here\r\n",
       "<green>bob: <black>reply after channel ", "<black>me: a gateway notice ", 2},
  };
  for (const row& r : rows) {
    deliver(r.line);
    EXPECT_EQ(lastShownLine(conversationOf("bob")), r.bobsLast) << r.what;
    EXPECT_EQ(lastShownLine(gateway.statusText()), r.statusLast) << r.what;
    EXPECT_EQ(gateway.unreadTotal(), r.unreadTotal) << r.what;
  }
  EXPECT_EQ(shownLines(conversationOf("carol")), (std::vector<std::string>{"<green>carol: <black>hi, carol here "}));
  EXPECT_TRUE(trace.contains("channelMsgCallback(carol, me: hi, carol here)"));
}

TEST_F(conversationTest, selecting_past_the_end_changes_nothing_and_minus_one_shows_the_status_text) {
  gateway.selectConversation(0);
  EXPECT_EQ(gateway.selectConversation(5), U"");
  EXPECT_EQ(gateway.selectConversation(-2), U"");
  EXPECT_EQ(gateway.currentNick(), U"ann");
  EXPECT_EQ(gateway.selectConversation(-1), U"");
  EXPECT_EQ(gateway.currentNick(), U"");
  EXPECT_EQ(conversation.shown, &gateway.statusText());
}

TEST_F(conversationTest, slash_r_renames_the_shown_contact_with_two_blanks_and_echoes_nothing) {
  gateway.selectConversation(1);
  size_t before = shownLines(conversationOf("bob")).size();
  gateway.sendMessage(U"/r robert");
  EXPECT_TRUE(server.waitForLine("PRIVMSG &bitlbee :rename bob  robert"));
  EXPECT_EQ(shownLines(conversationOf("bob")).size(), before);

  gateway.sendMessage(U"/rx");
  gateway.sendMessage(U"/R bob");
  EXPECT_TRUE(server.waitForLine("PRIVMSG bob :/rx"));
  EXPECT_TRUE(server.waitForLine("PRIVMSG bob :/R bob"));
  EXPECT_EQ(shownLines(conversationOf("bob")),
            (std::vector<std::string>{"[\u203A]<blue>me: <black>/rx ", "[\u203A]<blue>me: <black>/R bob "}));
}

TEST_F(conversationTest, a_line_with_the_status_text_shown_goes_to_the_control_channel_and_is_echoed) {
  gateway.sendMessage(U"account list");
  gateway.sendMessage(U"");
  EXPECT_TRUE(server.waitForLine("PRIVMSG &bitlbee :account list"));
  EXPECT_EQ(shownStatus(), "<blue>me: <black>account list ");
  EXPECT_EQ(shownLines(gateway.statusText()).size(), 4u) << "an empty line is neither sent nor echoed";
}

TEST_F(conversationTest, a_line_typed_while_the_link_is_down_waits_and_a_command_is_marked_not_sent) {
  gateway.selectConversation(0);
  server.closeClient();
  ASSERT_TRUE(pollUntil([&] { return gateway.client() == nullptr; }));
  gateway.sendMessage(U"are you there?");
  EXPECT_EQ(lastShownLine(conversationOf("ann")), "[\u2026]<blue>me: <black>are you there? ") << "waiting";
  EXPECT_EQ(gateway.outgoing().size(), 1u);
  gateway.sendMessage(U"/r annie");
  EXPECT_EQ(lastShownLine(conversationOf("ann")), "<red>me: /r annie (not sent) ");
  EXPECT_EQ(lastShownLine(gateway.statusText()), "<black>Connection closed ");
}

TEST_F(conversationTest, without_a_client_a_typed_line_is_kept_on_screen_as_not_sent) {
  uint16_t unusedPort = 0;
  {
    scriptedIrcServer gone;
    unusedPort = gone.port();
  }
  bitlbee offline;
  offline.login("127.0.0.1", unusedPort, "me", "secret");  // names the user, connects nowhere
  pollUntilAttemptEnds(offline);
  ASSERT_EQ(offline.client(), nullptr);
  offline.sendMessage(U"hello");
  EXPECT_EQ(lastShownLine(offline.statusText()), "<red>me: hello (not sent) ");
}

TEST_F(conversationTest, utf8_arrives_decoded_and_typed_text_leaves_as_utf8) {
  deliver(privmsgLine("ann", "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"));
  ASSERT_EQ(conversationOf("ann").lines.front().runs.size(), 3u) << "the time, the nick, the text";
  EXPECT_EQ(conversationOf("ann").lines.front().runs[2].text, U"gr\u00fc\u00df \u20ac ");
  gateway.selectConversation(0);
  gateway.sendMessage(U"\u00e9\u0141 \U0001F600 ok");
  EXPECT_TRUE(server.waitForLine("PRIVMSG ann :\xC3\xA9\xC5\x81 \xF0\x9F\x98\x80 ok"));
}

TEST_F(conversationTest, a_reply_goes_to_exactly_the_nick_bytes_the_gateway_sent) {
  struct row {
    const char* what;
    std::string nick;
  };
  const row rows[] = {
      {"a code point whose low byte would vanish", "ev\xC4\x80il"},
      {"code points whose low bytes are a comma and a blank", "a\xC4\xAC\xC4\xA0" "b"},
      {"a non-ASCII nick", "jos\xC3\xA9"},
  };
  for (const row& r : rows) {
    deliver(joinLine(r.nick));
    const wideText shown = fromUtf8(r.nick);
    gateway.openConversation(shown);
    ASSERT_EQ(gateway.currentNick(), shown) << r.what;
    gateway.sendMessage(U"hi");
    EXPECT_TRUE(server.waitForLine("PRIVMSG " + r.nick + " :hi")) << r.what;
  }
  for (const std::string& line : server.lines()) {
    EXPECT_NE(line.rfind("PRIVMSG evil", 0), 0u) << line;
    EXPECT_NE(line.rfind("PRIVMSG &bitlbee :hi", 0), 0u) << line;
  }
}

TEST_F(conversationTest, a_line_typed_for_a_contact_that_left_waits_and_goes_to_it_when_it_joins_again) {
  platform::setFixedClock(1000);
  gateway.selectConversation(1);
  const uint32_t bob = gateway.currentContactId();
  ASSERT_NE(bob, 0u);
  deliver(quitLine("bob"));
  platform::advanceFixedClock(5001);
  gateway.poll();
  EXPECT_EQ(gateway.currentNick(), U"bob") << "a conversation being read is not swept";
  gateway.sendMessage(U"yes please", bob);
  gateway.poll();
  EXPECT_EQ(lastShownLine(conversationOf("bob")), "[\u2026]<blue>me: <black>yes please ") << "shown as waiting";
  deliver(joinLine("bob"));
  EXPECT_TRUE(server.waitForLine("PRIVMSG bob :yes please"));
  gateway.sendMessage(U"help", 0);
  EXPECT_TRUE(server.waitForLine("PRIVMSG &bitlbee :help"));
  EXPECT_EQ(countLinesStartingWith(server.lines(), "PRIVMSG &bitlbee :yes"), 0) << "never a gateway command";
  EXPECT_EQ(countLinesStartingWith(server.lines(), "PRIVMSG bob :yes please"), 1) << "once";
}

TEST_F(conversationTest, a_typed_line_cannot_start_a_second_irc_line) {
  gateway.selectConversation(0);
  // A line feed typed into the line must not end the IRC line.
  gateway.sendMessage(U"hi QUIT :x\u000D\nPRIVMSG root :y");
  gateway.sendMessage(U"/r x\nQUIT");
  gateway.sendMessage(U"end");
  EXPECT_TRUE(server.waitForLine("PRIVMSG ann :end"));
  for (const std::string& line : server.lines()) {
    EXPECT_NE(line.rfind("QUIT", 0), 0u) << line;
    EXPECT_NE(line.rfind("PRIVMSG root", 0), 0u) << line;
  }
  EXPECT_EQ(countLinesStartingWith(server.lines(), "PRIVMSG ann :hi QUIT :x  PRIVMSG root :y"), 1);
  EXPECT_EQ(countLinesStartingWith(server.lines(), "PRIVMSG &bitlbee :rename ann  x QUIT"), 1);
}

TEST_F(conversationTest, unread_below_zero_is_traced_and_the_icon_follows_the_total) {
  gateway.updateUnread(-1);
  EXPECT_TRUE(trace.contains("UPDATE UNREAD BECAME NEGATIVE :("));
  EXPECT_EQ(conversation.unreadTotal, -1);
  gateway.updateUnread(+1);
  EXPECT_EQ(conversation.unreadTotal, 0);
}

TEST_F(conversationTest, formatting_codes_in_messages_and_root_texts_are_not_shown_but_are_traced) {
  gateway.selectConversation(1);
  deliver(privmsgLine("bob", "\x02" "hi\x02 \x03" "4there"));
  EXPECT_EQ(lastShownLine(conversationOf("bob")), "<green>bob: <black>hi there ");
  // Traced as the gateway sent them, the control bytes written out as hex.
  EXPECT_TRUE(trace.contains("privateMsgCallbackFIRST(bob, \\x02hi\\x02 \\x034there)"));
  gateway.selectConversation(-1);
  deliver(":root!root@localhost PRIVMSG &bitlbee :use \x02yes\x02 to accept\r\n");
  EXPECT_EQ(lastShownLine(gateway.statusText()), "<black>use yes to accept ");
}

TEST_F(conversationTest, a_flood_of_strangers_and_long_lines_stays_within_the_history_budget) {
  // 500 strangers, each with three lines of 4000 characters: some 25 MB of text as stored. They
  // go straight to the parser's callback: through the socket the client reads 999 bytes a poll.
  // A letter under 3999 accents (two bytes each) stays one line of the layout.
  std::string word = "x";
  for (int i = 0; i < 3999; ++i) word += "\xCC\x81";
  for (int i = 0; i < 500; ++i) {
    for (int n = 0; n < 3; ++n) gateway.privateMsgCallback("s" + std::to_string(i), word);
  }
  // The strangers past their places are shown in the status text.
  ASSERT_EQ(gateway.contacts().size(), 2u + bitlbee::strangerLimit);
  size_t total = gateway.statusText().storedBytes();
  for (const contactRecord& contact : gateway.contacts()) total += contact.conversation.storedBytes();
  EXPECT_LE(total, historyBudget::totalBytes);
  EXPECT_GT(total, historyBudget::totalBytes / 2) << "trimmed to the budget, not emptied";
  // The oldest lines went first: the last stranger listed still has all three of its messages
  // (each the nick and the heavy word, one cell, on one line).
  EXPECT_EQ(shownLines(conversationOf("s" + std::to_string(bitlbee::strangerLimit - 1))).size(), 3u);
  EXPECT_TRUE(shownLines(conversationOf("s0")).empty()) << "the first stranger's lines went first";
  EXPECT_EQ(gateway.unreadTotal(), static_cast<int32_t>(bitlbee::strangerLimit)) << "every listed stranger is unread";
}

// Memory runs low: the oldest lines of all conversations go first, the history then stays within
// what is left until the budget is restored, and the conversation being read says what happened.
TEST_F(conversationTest, low_memory_gives_back_the_oldest_history_first_says_so_and_holds_it_down_until_restored) {
  auto heldBytes = [this] {
    size_t total = gateway.statusText().storedBytes();
    for (const contactRecord& contact : gateway.contacts()) total += contact.conversation.storedBytes();
    return total;
  };
  // One short line a message, numbered by round: "r007yyy...".
  auto say = [this](int contact, int round) {
    char number[8];
    std::snprintf(number, sizeof number, "r%03d", round);
    gateway.privateMsgCallback("c" + std::to_string(contact), number + std::string(40, 'y'));
  };
  // 40 contacts with 120 lines each, written round by round: the first rounds are the oldest.
  for (int round = 0; round < 120; ++round) {
    for (int i = 0; i < 40; ++i) say(i, round);
  }
  gateway.selectConversation(3);
  const size_t before = heldBytes();
  ASSERT_GT(before, 2 * historyBudget::lowestBytes);
  traceCapture trace;
  const size_t given = gateway.giveBackOldestHistory();
  const size_t after = heldBytes();
  // After the lines went, the line that says so came in.
  EXPECT_GE(given, before - after);
  EXPECT_LT(given - (before - after), 1024u);
  EXPECT_LE(after, before / 2);
  EXPECT_GE(after, before / 2 - historyBudget::trimBatch(before / 2) - 4096) << "about half is given back";
  // Every contact keeps its newest lines; none keeps its oldest.
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string> lines = shownLines(conversationOf("c" + std::to_string(i)));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(countLinesStartingWith(lines, "<green>c" + std::to_string(i) + ": <black>r119"), 1);
    EXPECT_EQ(countLinesStartingWith(lines, "<green>c" + std::to_string(i) + ": <black>r000"), 0);
  }
  EXPECT_EQ(lastShownLine(*gateway.shownConversation()),
            "<red>Memory is low: the oldest lines were let go ");
  EXPECT_TRUE(trace.contains("Memory is low: gave back " + std::to_string(given) + " bytes of the oldest history"));

  // Held down: new lines push old ones out instead of growing past what was left.
  for (int round = 120; round < 240; ++round) say(0, round);
  EXPECT_LE(heldBytes(), before / 2);
  // Again and again: down to the least the history keeps, and then nothing more is given or said.
  while (gateway.giveBackOldestHistory() > 0) {
  }
  EXPECT_LE(heldBytes(), historyBudget::lowestBytes);
  EXPECT_GE(heldBytes(), historyBudget::lowestBytes - historyBudget::trimBatch(historyBudget::lowestBytes) - 4096);
  trace.clear();
  EXPECT_EQ(gateway.giveBackOldestHistory(), 0u);
  EXPECT_TRUE(trace.lines().empty());
  // Restored: the history grows past that again.
  gateway.restoreHistoryBudget();
  for (int round = 240; round < 300; ++round) {
    for (int i = 0; i < 40; ++i) say(i, round);
  }
  EXPECT_GT(heldBytes(), historyBudget::lowestBytes + 64 * 1024);
}
