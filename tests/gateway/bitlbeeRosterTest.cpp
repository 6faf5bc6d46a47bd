// The roster as channel events arrive from a scripted gateway: order, states, removal, renames.
#include <algorithm>

#include "tests/gateway/gatewayFixture.h"

#include "irc/ircNick.h"

// Fixture for the roster tests: it logs in under a clock fixed at 100000 ms and attaches a
// recording view, so each test can count redraws and renames and check leave times against known
// numbers.
class rosterTest : public gatewayTest {
 protected:
  // The clock is fixed before loginAccepted runs, so any contact that leaves before the clock is
  // advanced gets a leaveTime of exactly 100000.
  void SetUp() override {
    gatewayTest::SetUp();
    platform::setFixedClock(100000);
    loginAccepted();
    gateway.setContactsView(&view);
  }
  // Turns each record into "nick:state", with channelState printed as a number: in these tests a
  // voiced contact is 0, a joined or devoiced one is 1 (channelPresence::away, as the last test
  // shows) and one that quit or parted is 2. The rows keep the order of gateway.contacts(), so
  // comparing whole vectors also checks the sort order.
  std::vector<std::string> roster() {
    std::vector<std::string> out;
    for (const contactRecord& c : gateway.contacts()) out.push_back(toNarrow(c.nick) + ":" + std::to_string(static_cast<int>(c.channelState)));
    return out;
  }
  recordingContactsView view;
};

// The view is given the gateway's own list rather than a copy of it. Sorting is by byte value, so
// "Bob" comes before "alice".
TEST_F(rosterTest, the_view_gets_the_roster_and_joins_keep_it_sorted) {
  EXPECT_EQ(view.contacts, &gateway.contacts());
  deliver(joinLine("carol") + joinLine("alice") + joinLine("Bob"));
  EXPECT_EQ(roster(), (std::vector<std::string>{"Bob:1", "alice:1", "carol:1"}));
  // The second "alice" join adds no row, and "al" sorts before "alice" because it is a prefix of
  // it.
  deliver(joinLine("al") + joinLine("alice"));
  EXPECT_EQ(roster(), (std::vector<std::string>{"Bob:1", "al:1", "alice:1", "carol:1"})) << "a second join adds nobody";
  // There are five join lines in all (carol, alice, Bob, al, alice), so there are five redraws: a
  // repeated join still redraws.
  EXPECT_EQ(view.redraws, 5);
  EXPECT_TRUE(trace.contains("JOIN -> carol"));
}

// Voicing sets the state to 0, devoicing sets it back to 1, and quitting sets it to 2. Each of
// these changes costs exactly one redraw.
TEST_F(rosterTest, voice_devoice_and_quit_set_the_channel_state) {
  deliver(joinLine("bob"));
  // Each change of state is drawn once on the contacts screen.
  int redraws = view.redraws;
  deliver(voiceLine("bob"));
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:0"}));
  EXPECT_EQ(view.redraws, ++redraws);
  deliver(devoiceLine("bob"));
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:1"}));
  EXPECT_EQ(view.redraws, ++redraws);
  deliver(quitLine("bob"));
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:2"}));
  EXPECT_EQ(view.redraws, ++redraws);
  // The clock has not moved since SetUp, so the quit is stamped with 100000.
  EXPECT_EQ(gateway.contacts().front().leaveTime, 100000u);
  // A prefix without '!' is passed on with its ':'.
  EXPECT_TRUE(trace.contains("channelModeCallback(localhost, &bitlbee +v bob)"));
  EXPECT_TRUE(trace.contains("LEAVE -> bob"));
  // Events for nicks outside the roster change nothing but still redraw the box.
  int before = view.redraws;
  // These calls go to the callback directly, without parsing a line. A nick that is not on the
  // roster is not added, but each call still counts one redraw.
  gateway.channelChangeCallback(channelChange::voice, "nobody");
  gateway.channelChangeCallback(channelChange::part, "nobody");
  EXPECT_EQ(view.redraws, before + 2);
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:2"}));
  // A change with no roster meaning is only traced, with the change printed as its number. It adds
  // no redraw, which is why the count stays at before + 2.
  gateway.channelChangeCallback(channelChange::op, "bob");
  EXPECT_TRUE(trace.contains("channelChangeCallback(6, bob)"));
  EXPECT_EQ(view.redraws, before + 2);
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:2"})) << "an op changes no one's state";
}

// The sweep is strictly later than 5 s: 5000 ms after the part the contact is still there, and at
// 5001 ms it is gone.
TEST_F(rosterTest, a_contact_that_left_is_removed_only_after_more_than_5_seconds) {
  deliver(joinLine("bob") + partLine("bob"));
  platform::advanceFixedClock(5000);
  deliver("");
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:2"}));
  platform::advanceFixedClock(1);
  gateway.poll();
  EXPECT_TRUE(gateway.contacts().empty());
}

// bob rejoins 3 s after quitting, before his sweep was due. Ten more seconds pass without a sweep,
// and his conversation keeps the message plus both presence lines.
TEST_F(rosterTest, a_rejoin_within_5_seconds_keeps_the_contact_and_its_conversation) {
  deliver(joinLine("bob"));
  gateway.privateMsgCallback("bob", "remember me");
  deliver(quitLine("bob"));
  platform::advanceFixedClock(3000);
  deliver(joinLine("bob"));
  platform::advanceFixedClock(10000);
  deliver("");
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:1"}));
  EXPECT_EQ(shownLines(gateway.contacts().front().conversation),
            (std::vector<std::string>{"<green>bob: <black>remember me ", "<grey>bob went offline ",
                                      "<grey>bob came online "}));
}

// bob's message is read and then deselected, so he is neither unread nor being read. That makes
// him sweepable 6 s after the quit, and his record moves to departed() until the same nick joins
// again.
TEST_F(rosterTest, a_contact_swept_after_its_messages_were_read_gets_them_back_when_it_joins_again) {
  deliver(joinLine("bob"));
  gateway.privateMsgCallback("bob", "remember me");
  // Index 0 opens bob's conversation and marks it read, and -1 leaves it again so that nothing is
  // being read.
  gateway.selectConversation(0);
  gateway.selectConversation(-1);
  deliver(quitLine("bob"));
  platform::advanceFixedClock(6000);
  gateway.poll();
  EXPECT_TRUE(gateway.contacts().empty());
  EXPECT_EQ(gateway.departed().size(), 1u);
  deliver(joinLine("bob") + voiceLine("bob"));
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:0"}));
  EXPECT_EQ(shownLines(gateway.contacts().front().conversation),
            (std::vector<std::string>{"<green>bob: <black>remember me ", "<grey>bob went offline ",
                                      "<grey>bob came online "}));
  EXPECT_EQ(gateway.departed().size(), 0u) << "given back, not copied";
  // The restored conversation was read before the sweep, so it brings back no unread count.
  EXPECT_EQ(gateway.unreadTotal(), 0);
}

// Joins, mode changes and a quit only write presence lines. A contact with nothing but these is
// dropped entirely, and a later join starts with an empty conversation.
TEST_F(rosterTest, a_contact_without_messages_is_swept_without_a_trace_and_joins_again_as_new) {
  deliver(joinLine("bob") + voiceLine("bob") + devoiceLine("bob") + quitLine("bob"));
  platform::advanceFixedClock(6000);
  gateway.poll();
  EXPECT_TRUE(gateway.contacts().empty());
  EXPECT_EQ(gateway.departed().size(), 0u) << "presence lines alone are not kept";
  deliver(joinLine("bob"));
  EXPECT_TRUE(shownLines(gateway.contacts().front().conversation).empty());
}

// With the rows sorted as ann then bob, index 1 opens bob. After a minute neither one is swept:
// ann is still unread and bob is still on screen.
TEST_F(rosterTest, an_unread_contact_that_left_stays_until_read_and_a_read_one_goes_once_the_user_reads_elsewhere) {
  deliver(joinLine("ann") + joinLine("bob"));
  gateway.privateMsgCallback("ann", "unread");
  EXPECT_EQ(gateway.unreadTotal(), 1);
  gateway.selectConversation(1);
  deliver(quitLine("ann") + quitLine("bob"));
  platform::advanceFixedClock(60000);
  gateway.poll();
  // The second poll checks that the result does not change on a poll that follows.
  gateway.poll();
  EXPECT_EQ(roster(), (std::vector<std::string>{"ann:2", "bob:2"})) << "ann is unread, bob is being read";
  EXPECT_EQ(gateway.currentNick(), U"bob") << "the conversation being read stays under the reader";
  EXPECT_EQ(gateway.unreadTotal(), 1);

  // Opening ann reads her line, so the unread total drops to 0. Switching to her also starts bob's
  // 5 s from this moment.
  EXPECT_EQ(gateway.selectConversation(0), U"ann");
  EXPECT_EQ(gateway.unreadTotal(), 0);
  EXPECT_EQ(shownLines(gateway.contacts().front().conversation),
            (std::vector<std::string>{"<green>ann: <black>unread ", "<grey>ann went offline "}));
  platform::advanceFixedClock(5000);
  gateway.poll();
  // 5000 ms after the switch bob is still present, and at 5001 ms he is swept.
  EXPECT_EQ(roster(), (std::vector<std::string>{"ann:2", "bob:2"})) << "the 5 s count from the last look";
  platform::advanceFixedClock(1);
  gateway.poll();
  EXPECT_EQ(roster(), (std::vector<std::string>{"ann:2"})) << "bob, no longer read, is swept; ann is read";
  // Deselecting ann starts her 5 s. At 5001 ms the roster is empty and the screen falls back to
  // the status text.
  gateway.selectConversation(-1);
  platform::advanceFixedClock(5001);
  gateway.poll();
  EXPECT_TRUE(gateway.contacts().empty());
  EXPECT_EQ(conversation.shown, &gateway.statusText());
}

// ann, bob and erin leave at time t and dave leaves at t+3000. At t+5001 the first three have been
// gone for 5001 ms but dave only for 2001 ms. The single poll removes all three with one redraw,
// and dave becomes due 3000 ms later.
TEST_F(rosterTest, every_contact_due_is_removed_in_one_poll_and_the_view_is_told_once) {
  deliver(joinLine("ann") + joinLine("bob") + joinLine("carol") + joinLine("dave") + joinLine("erin"));
  deliver(quitLine("ann") + quitLine("bob") + partLine("erin"));
  platform::advanceFixedClock(3000);
  deliver(quitLine("dave"));
  platform::advanceFixedClock(2001);
  const int before = view.redraws;
  gateway.poll();
  EXPECT_EQ(roster(), (std::vector<std::string>{"carol:1", "dave:2"})) << "dave left 2 s ago";
  EXPECT_EQ(view.redraws, before + 1);
  gateway.poll();
  EXPECT_EQ(view.redraws, before + 1) << "nothing more was due";
  platform::advanceFixedClock(3000);
  gateway.poll();
  EXPECT_EQ(roster(), (std::vector<std::string>{"carol:1"}));
}

// bob is renamed to rob and moves to the end of the sorted rows. The screen keeps the same
// conversation object, which is now held by the last record.
TEST_F(rosterTest, renaming_the_shown_contact_moves_it_and_the_screen_follows) {
  deliver(joinLine("bob") + joinLine("carol") + joinLine("ann"));
  gateway.selectConversation(1);
  ASSERT_EQ(gateway.currentNick(), U"bob");
  textLayout* shown = conversation.shown;
  deliver(nickLine("bob", "rob"));
  EXPECT_EQ(roster(), (std::vector<std::string>{"ann:1", "carol:1", "rob:1"}));
  EXPECT_EQ(gateway.currentNick(), U"rob");
  EXPECT_EQ(conversation.shown, shown);
  EXPECT_EQ(&gateway.contacts().back().conversation, shown);
  EXPECT_EQ(view.renames, (std::vector<std::string>{"bob -> rob"}));
}

// Renaming carol to al moves her to the front and carries her unread flag with her. Since bob
// stays selected and nothing on screen changes, no redraw follows.
TEST_F(rosterTest, renaming_another_contact_leaves_the_screen_alone) {
  deliver(joinLine("bob") + joinLine("carol"));
  gateway.privateMsgCallback("carol", "hi");
  gateway.selectConversation(0);
  int redraws = view.redraws;
  deliver(nickLine("carol", "al"));
  EXPECT_EQ(roster(), (std::vector<std::string>{"al:1", "bob:1"}));
  EXPECT_TRUE(gateway.contacts().front().unread) << "the unread mark moves with the record";
  EXPECT_EQ(gateway.currentNick(), U"bob");
  EXPECT_EQ(view.renames, (std::vector<std::string>{"carol -> al"}));
  EXPECT_EQ(view.redraws, redraws);
}

TEST_F(rosterTest, a_rename_of_an_unknown_nick_or_without_a_new_nick_changes_nothing) {
  deliver(joinLine("bob"));
  deliver(nickLine("zed", "zz"));
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:1"})) << "zz is not added";
  // This NICK line has an empty new nick, so bob keeps his name and no rename is reported.
  deliver(":bob!bob@localhost NICK :\r\n");
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:1"})) << "bob keeps his nick";
  EXPECT_TRUE(view.renames.empty());
}

// Each of these nicks is refused at the join callback: an empty nick, one containing a space,
// comma, tab or DEL, one starting with a channel or message prefix, and one a byte longer than
// longestNick. A nick of exactly longestNick is accepted at the end of the test.
TEST_F(rosterTest, a_nick_no_server_could_send_is_refused_where_it_comes_in) {
  const std::string refused[] = {"", " ", "a b", "a,b", "&bitlbee", "#chan", ":x", "tab\there", "del\x7f",
                                 std::string(longestNick + 1, 'n')};
  for (const std::string& nick : refused) {
    gateway.channelChangeCallback(channelChange::join, nick);
    EXPECT_TRUE(gateway.contacts().empty()) << nick;
  }
  deliver(joinLine("bob"));
  deliver(nickLine("bob", "#bitlbee"));
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:1"})) << "not renamed to a channel name";
  EXPECT_TRUE(view.renames.empty());
  gateway.channelChangeCallback(channelChange::join, std::string(longestNick, 'n'));
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:1", std::string(longestNick, 'n') + ":1"}));
}

// The gateway has one contact of each nick: the row that held it is someone else now, and keeps
// its unread conversation as a contact that left.
TEST_F(rosterTest, a_rename_onto_a_nick_in_the_roster_gives_the_nick_to_the_renamed_contact_and_keeps_the_other) {
  // ann is renamed onto bob. The renamed record becomes the joined bob (state 1), and the old bob
  // row is kept as a contact that left (state 2), still holding its unread "stale" line.
  deliver(joinLine("ann") + joinLine("bob"));
  gateway.privateMsgCallback("bob", "stale");
  deliver(nickLine("ann", "bob"));
  std::vector<std::string> rows = roster();
  // The two rows share a nick and the test does not fix their order, so they are sorted before
  // comparing.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"bob:1", "bob:2"}));
  EXPECT_EQ(gateway.unreadTotal(), 1) << "the unread line is not lost";
  gateway.privateMsgCallback("bob", "hello");
  EXPECT_EQ(gateway.unreadTotal(), 2) << "the renamed contact got the new line";
  for (const contactRecord& c : gateway.contacts()) {
    // The address survives the rename, so the record with ann's address is the renamed contact,
    // and it must hold "hello".
    const std::string expected = c.address == "ann@localhost" ? "hello" : "stale";
    const std::vector<std::string> lines = shownLines(c.conversation);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(expected) != std::string::npos; }))
        << c.address;
  }
}

// A prefix with no '!' part, ":bob", is taken as the nick itself. A single "+vv" voices both of
// the nicks that follow it, and the trailing space is ignored.
TEST_F(rosterTest, mode_with_two_nicks_voices_both_and_a_prefix_without_user_is_a_nick) {
  deliver(":bob JOIN :&bitlbee\r\n" + joinLine("carol"));
  deliver(":localhost MODE &bitlbee +vv bob carol \r\n");
  EXPECT_EQ(roster(), (std::vector<std::string>{"bob:0", "carol:0"}));
  deliver(":bob PRIVMSG me :hi\r\n");
  EXPECT_EQ(gateway.unreadTotal(), 1) << "the message of a prefix without '!' reaches bob";
}

TEST_F(rosterTest, joins_past_the_contact_limit_are_not_added_and_are_traced) {
  // Falling nicks insert at the front, so the flood itself stays quick.
  auto nickOf = [](size_t i) {
    std::string digits = std::to_string(1000000 - i);
    return "c" + digits;
  };
  for (size_t i = 0; i < bitlbee::contactLimit; ++i) gateway.channelChangeCallback(channelChange::join, nickOf(i));
  ASSERT_EQ(gateway.contacts().size(), bitlbee::contactLimit);
  // The trace is cleared so that the check that follows can only match the refused join of "late".
  trace.clear();
  gateway.channelChangeCallback(channelChange::join, "late");
  EXPECT_EQ(gateway.contacts().size(), bitlbee::contactLimit);
  EXPECT_TRUE(trace.contains("contact list full, not adding late"));
  // A contact already on the roster still rejoins.
  gateway.channelChangeCallback(channelChange::quit, nickOf(0) + " Gone");
  gateway.channelChangeCallback(channelChange::join, nickOf(0));
  EXPECT_EQ(gateway.contacts().back().channelState, channelPresence::away);
}
