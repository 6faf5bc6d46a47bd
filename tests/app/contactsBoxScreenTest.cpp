// The contacts box on the wired screen: colours, the scroll rule, selection by nick across
// renames and removals, and the chat input's Enter.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <functional>
#include <string>
#include <vector>

#include "text/textConversions.h"
#include "platform/clock.h"
#include "tests/support/screenFixture.h"
#include "tests/support/scriptedIrcServer.h"
#include "tests/support/traceCapture.h"
#include "ui/accountsStatus.h"
#include "ui/chatInput.h"
#include "ui/contactsBox.h"
#include "ui/conversationPane.h"
#include "ui/screenLayout.h"

namespace {

// Channel events as the parser reports them to the gateway object.
constexpr channelChange joins = channelChange::join, quits = channelChange::quit, voiced = channelChange::voice;
constexpr serverEvent nickChange = serverEvent::nickChange;

// Numbers below 10 get a zero so that these nicks sort as they are numbered up to 99: 5 gives c05
// and 12 gives c12, so c05 sorts before c12.
std::string nickNumber(int i) {
  std::string nick = "c";
  if (i < 10) nick += '0';
  return nick + std::to_string(i);
}

// Contacts that only join, without voice, are shown in the away colour, as the colour test's
// "away" row shows.
void joinContacts(bitlbee& gateway, int count) {
  for (int i = 0; i < count; ++i) gateway.channelChangeCallback(joins, nickNumber(i));
}

// Voicing each nick right after its join makes every contact available.
void joinVoicedContacts(bitlbee& gateway, int count) {
  for (int i = 0; i < count; ++i) {
    gateway.channelChangeCallback(joins, nickNumber(i));
    gateway.channelChangeCallback(voiced, nickNumber(i));
  }
}

// The nicks and colours of the rows the box lays out, in order.
std::vector<std::pair<std::string, uint32_t>> shownRows(contactsBox& box) {
  std::vector<std::pair<std::string, uint32_t>> rows;
  for (const textLine& line : box.rows().lines) {
    for (const textRun& run : line.runs) {
      // The layout keeps the blank after a word that fits.
      std::string nick = toNarrow(run.text);
      while (!nick.empty() && nick.back() == ' ') nick.pop_back();
      if (!nick.empty()) rows.emplace_back(nick, run.colour);
    }
  }
  return rows;
}

// The nicks on the visible rows, top to bottom, as the area draws them.
std::vector<std::string> visibleNicks(contactsBox& box) {
  const std::vector<std::pair<std::string, uint32_t>> rows = shownRows(box);
  std::vector<std::string> nicks;
  const size_t first = static_cast<size_t>(box.listArea->scroll());
  // Starts at the list area's scroll and takes at most visibleRows rows, mirroring what the area
  // can draw.
  for (size_t i = first; i < rows.size() && nicks.size() < contactsBox::visibleRows; ++i) nicks.push_back(rows[i].first);
  return nicks;
}

// The nick on the visible row under the highlight bar; empty when the bar is off the rows.
std::string nickUnderTheBar(contactsBox& box) {
  // Turns the bar's height above the list origin into a row index: with a rowHeight of 10, a bar
  // 30 pixels below originY is visible row 3. A row outside the visible nicks gives an empty
  // string.
  const int32_t row = (box.destination.y - box.originY) / box.rowHeight;
  const std::vector<std::string> nicks = visibleNicks(box);
  return row >= 0 && static_cast<size_t>(row) < nicks.size() ? nicks[static_cast<size_t>(row)] : std::string();
}

TEST(contactsBoxScreen, each_contact_is_coloured_by_its_state_with_unread_winning_and_long_nicks_cut_to_15) {
  screenFixture screen;
  bitlbee& gateway = screen.gateway;
  gateway.channelChangeCallback(joins, "away");
  gateway.channelChangeCallback(joins, "here");
  gateway.channelChangeCallback(voiced, "here");
  gateway.channelChangeCallback(joins, "gone");
  // A quit carries the nick followed by its message; the contact stays listed in the left colour.
  gateway.channelChangeCallback(quits, "gone Leaving");
  gateway.channelChangeCallback(joins, "news");
  gateway.channelChangeCallback(voiced, "news");
  // news is voiced and then gets a message, and the unread colour wins over available.
  gateway.privateMsgCallback("news", "hello");
  gateway.channelChangeCallback(joins, "averyveryverylongnick");
  // Rows are sorted by nick, and the 21-letter nick is cut to its first 15 letters, so
  // "averyveryverylo" sorts before "away".
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {"averyveryverylo", contactsBox::awayColour},
      {"away", contactsBox::awayColour},
      {"gone", contactsBox::leftColour},
      {"here", contactsBox::availableColour},
      {"news", contactsBox::unreadColour},
  };
  EXPECT_EQ(shownRows(*screen.contacts), expected);
  std::vector<accountRecord> accounts = {
      {accountStatus::loggedIn, "MSN", "mary"}, {accountStatus::known, "TOC", "tom"}, {accountStatus::loggedIn, "JABBER", "joe@x"}, {accountStatus::switchingOn, "YAHOO", "yo"}, {accountStatus::loggedIn, "ICQ", "777"}};
  screen.status->notifyAccountChange(accounts);
  screen.snapshot("contacts");

  // Showing the conversation clears its unread mark, and the nick takes its state's colour.
  for (int i = 0; i < 5; ++i) screen.press(held::down);
  ASSERT_EQ(toNarrow(screen.contacts->selectedNick), "news");
  EXPECT_EQ(shownRows(*screen.contacts).back(), (std::pair<std::string, uint32_t>{"news", contactsBox::availableColour}));
  screen.snapshot("conversation");
}

struct scrollCase {
  int contacts;
  int selection;
  int scrollTop;
};

TEST(contactsBoxScreen, the_list_scrolls_only_past_21_contacts_keeping_the_selection_on_the_twelfth_row) {
  // Each case matches scrollTop = selection - 11, clamped to between 0 and contacts - 21. For 30
  // contacts, selection 20 gives 9 and selection 29 is capped at 9. For 22 contacts, selection 12
  // gives 1, selection 21 is capped at 22 - 21 = 1, and selection 11 gives 0.
  const std::vector<scrollCase> cases = {
      {30, 20, 9}, {30, 29, 9}, {30, 11, 0}, {30, 12, 1}, {22, 12, 1}, {22, 21, 1}, {22, 11, 0},
  };
  for (const scrollCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.contacts) + " contacts, selection " + std::to_string(c.selection));
    screenFixture screen;
    joinContacts(screen.gateway, c.contacts);
    // Down walks none -> 0 -> 1 ...
    for (int i = 0; i <= c.selection; ++i) screen.press(held::down);
    ASSERT_EQ(screen.contacts->selected, c.selection);
    EXPECT_EQ(screen.contacts->scrollTop, c.scrollTop);
    // The first visible row is the contact at the scroll, and the bar sits on the selection's row.
    ASSERT_FALSE(visibleNicks(*screen.contacts).empty());
    EXPECT_EQ(visibleNicks(*screen.contacts).front(), nickNumber(c.scrollTop));
    // The bar sits 10 pixels lower for each row the selection is below the scroll.
    EXPECT_EQ(screen.contacts->destination.y, screen.contacts->originY + (c.selection - c.scrollTop) * 10);
    EXPECT_EQ(nickUnderTheBar(*screen.contacts), nickNumber(c.selection));
  }
}

struct bigRosterCase {
  int contacts;
  int pressesUp;  // from no selection, up walks to the last contact, then back
};

// Nicks that sort as they are numbered.
std::string paddedNick(int i) {
  std::string digits = std::to_string(i);
  return "n" + std::string(5 - digits.size(), '0') + digits;
}

TEST(contactsBoxScreen, in_a_roster_of_any_size_up_to_the_cap_the_bar_the_rows_and_the_open_conversation_agree) {
  // Sizes past 2000 and up to the gateway's cap, entered from the end with up, which starts at the
  // last contact.
  const std::vector<bigRosterCase> cases = {{2001, 1}, {2500, 3}, {static_cast<int>(bitlbee::contactLimit), 1}, {static_cast<int>(bitlbee::contactLimit), 2}};
  for (const bigRosterCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.contacts) + " contacts, up " + std::to_string(c.pressesUp) + " times");
    screenFixture screen;
    for (int i = 0; i < c.contacts; ++i) screen.gateway.channelChangeCallback(joins, paddedNick(i));
    screen.frame(0);
    for (int i = 0; i < c.pressesUp; ++i) screen.press(held::up);
    // One up selects index contacts - 1, and each further up moves one back: 2500 contacts with 3
    // presses gives index 2497.
    const int selection = c.contacts - c.pressesUp;
    const std::string nick = paddedNick(selection);
    ASSERT_EQ(screen.contacts->selected, selection);
    EXPECT_EQ(toNarrow(screen.contacts->selectedNick), nick);
    EXPECT_EQ(toNarrow(screen.gateway.currentNick()), nick) << "the conversation opened";
    EXPECT_EQ(nickUnderTheBar(*screen.contacts), nick) << "the row highlighted";
    std::vector<std::string> expected;
    // Near the end, the scroll is clamped so that the visible rows are the last visibleRows
    // contacts.
    for (int i = c.contacts - contactsBox::visibleRows; i < c.contacts; ++i) expected.push_back(paddedNick(i));
    EXPECT_EQ(visibleNicks(*screen.contacts), expected);
  }
}

// The rows a box that has never drawn lays out for the same roster and selection.
std::vector<std::pair<std::string, uint32_t>> rowsLaidOutAfresh(screenFixture& screen) {
  // Built with the same roster and selected nick but no history of changes, so its rows depend
  // only on the current state.
  constexpr SDL_Rect list = placeIn(contactsScreen, screenPiece::contactsList);
  contactsBox fresh(screen.gateway, screen.windows, list.x, list.y, "./pics/select_chat.png");
  fresh.setContacts(screen.contacts->contacts);
  fresh.selectedNick = screen.contacts->selectedNick;
  fresh.redoContactsBox();
  return shownRows(fresh);
}

struct rosterStep {
  const char* what;
  std::function<void(bitlbee&)> act;
};

TEST(contactsBoxScreen, after_every_roster_change_the_rows_are_those_a_new_box_lays_out) {
  screenFixture screen;
  bitlbee& gateway = screen.gateway;
  joinVoicedContacts(gateway, 30);
  for (int i = 0; i < 3; ++i) screen.press(held::down);
  const auto message = [](std::string from) { return [=](bitlbee& g) { g.privateMsgCallback(from, "hi"); }; };
  const auto channel = [](channelChange kind, std::string text) {
    return [=](bitlbee& g) { g.channelChangeCallback(kind, text); };
  };
  const std::vector<rosterStep> steps = {
      {"a message marks a row unread", message("c05")},
      {"another message from the same contact changes nothing", message("c05")},
      {"a row below the visible ones is marked", message("c27")},
      {"an unread contact goes away (its colour stays the mark's)", channel(channelChange::devoice, "c05")},
      {"a read contact goes away", channel(channelChange::devoice, "c06")},
      {"it comes back", channel(voiced, "c06")},
      {"an unread contact leaves (a marker after its nick)", channel(quits, "c05 bye")},
      {"a read contact leaves", channel(quits, "c08 bye")},
      {"a stranger writes", message("b0stranger")},
      {"a contact joins above the visible rows' first", channel(joins, "a0new")},
      {"an unread contact is renamed", [](bitlbee& g) { g.serverCallback(nickChange, "c27 c27renamed"); }},
      {"a visible contact is renamed to the same length", [](bitlbee& g) { g.serverCallback(nickChange, "c10 c1x"); }},
  };
  // Steps accumulate on one roster, and each is compared after a frame has run.
  for (const rosterStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(gateway);
    screen.frame(0);
    EXPECT_EQ(shownRows(*screen.contacts), rowsLaidOutAfresh(screen));
  }
}

TEST(contactsBoxScreen, a_box_told_only_of_real_changes_redraws_and_shows_as_one_told_of_every_message) {
  screenFixture screen;
  bitlbee& gateway = screen.gateway;
  joinVoicedContacts(gateway, 30);
  for (int i = 0; i < 2; ++i) screen.press(held::down);
  screen.frame(0);
  // Beside the wired box, one that is told of a change after every step, whatever it was.
  constexpr SDL_Rect list = placeIn(contactsScreen, screenPiece::contactsList);
  // This box is told of a change after every step, while the wired box learns only what the
  // gateway tells it.
  contactsBox everyStep(gateway, screen.windows, list.x, list.y, "./pics/select_chat.png");
  everyStep.setContacts(screen.contacts->contacts);
  everyStep.selectedNick = screen.contacts->selectedNick;
  // The selected id is copied too, so both boxes start from the same selection.
  everyStep.selectedId = screen.contacts->selectedId;
  everyStep.redoContactsBox();
  everyStep.draw();
  const auto message = [](std::string from) { return [=](bitlbee& g) { g.privateMsgCallback(from, "hi there"); }; };
  const std::vector<rosterStep> steps = {
      {"a first message marks a row unread", message("c05")},
      {"a second message from the same contact", message("c05")},
      {"a third, and one from another contact already unread", [](bitlbee& g) {
         g.privateMsgCallback("c05", "again");
         g.privateMsgCallback("c05", "and again");
       }},
      {"a message for the shown conversation", message("c01")},
      {"a row below the visible ones is marked", message("c27")},
      {"and written to again", message("c27")},
      {"a contact joins, then an unread contact writes in the same frame", [](bitlbee& g) {
         g.channelChangeCallback(joins, "a0new");
         g.privateMsgCallback("c05", "after the join");
       }},
      {"an unread contact goes away, then writes", [](bitlbee& g) {
         g.channelChangeCallback(channelChange::devoice, "c27");
         g.privateMsgCallback("c27", "from away");
       }},
      {"a stranger writes", message("b0stranger")},
      {"and writes again", message("b0stranger")},
  };
  for (const rosterStep& step : steps) {
    SCOPED_TRACE(step.what);
    traceCapture trace;
    step.act(gateway);
    everyStep.redoContactsBox();
    // The two boxes must agree on whether a redraw is needed, on the rows, on the selection and on
    // the scroll, so a change the wired box was never told of would show up as a mismatch.
    EXPECT_EQ(screen.contacts->needsRedraw(), everyStep.needsRedraw());
    EXPECT_EQ(shownRows(*screen.contacts), shownRows(everyStep));
    EXPECT_EQ(screen.contacts->selected, everyStep.selected);
    EXPECT_EQ(screen.contacts->scrollTop, everyStep.scrollTop);
    screen.frame(0);
    everyStep.draw();
    // After the frame has drawn, the wired box has nothing left to redraw.
    EXPECT_FALSE(screen.contacts->needsRedraw());
  }
}

TEST(contactsBoxScreen, every_message_from_a_contact_is_traced_as_a_change_of_the_list_read_or_not) {
  screenFixture screen;
  joinContacts(screen.gateway, 5);
  screen.press(held::down);  // c00's conversation is shown
  screen.frame(0);
  struct traceCase {
    const char* what;
    const char* from;
    // Two traced changes are the gateway's line and the list's; a message for the conversation
    // already shown traces none.
    size_t changesTraced;  // the gateway's line and the list's
  };
  const traceCase cases[] = {
      {"a first message", "c03", 2},
      {"a message from a contact already unread", "c03", 2},
      {"a message for the shown conversation", "c00", 0},
      {"a stranger's first message", "b0stranger", 2},
      {"the stranger's second", "b0stranger", 2},
  };
  for (const traceCase& c : cases) {
    SCOPED_TRACE(c.what);
    traceCapture trace;
    screen.gateway.privateMsgCallback(c.from, "hello");
    size_t changes = 0;
    // Only lines exactly equal to "redoContactsBox()" are counted.
    for (const std::string& line : trace.lines()) changes += line == "redoContactsBox()" ? 1 : 0;
    EXPECT_EQ(changes, c.changesTraced);
    screen.frame(0);
  }
}

TEST(contactsBoxScreen, with_21_contacts_no_selection_scrolls_the_list) {
  screenFixture screen;
  // 21 contacts exactly fill the visible rows, so every selection keeps the scroll at 0.
  joinContacts(screen.gateway, 21);
  for (int i = 0; i < 21; ++i) {
    screen.press(held::down);
    ASSERT_EQ(screen.contacts->selected, i);
    EXPECT_EQ(screen.contacts->scrollTop, 0) << "selection " << i;
  }
  // One more walks off the end to no selection.
  screen.press(held::down);
  EXPECT_EQ(screen.contacts->selected, -1);
}

TEST(contactsBoxScreen, a_renamed_contact_keeps_the_selection_and_renaming_another_leaves_it_alone) {
  screenFixture screen;
  bitlbee& gateway = screen.gateway;
  for (const char* nick : {"alice", "bob", "carol"}) gateway.channelChangeCallback(joins, nick);
  screen.press(held::down);
  screen.press(held::down);
  ASSERT_EQ(toNarrow(screen.contacts->selectedNick), "bob");

  // The rename re-sorts the list, so the selection follows the person to index 2, after alice and
  // carol.
  gateway.serverCallback(nickChange, "bob zed");
  EXPECT_EQ(toNarrow(screen.contacts->selectedNick), "zed");
  EXPECT_EQ(screen.contacts->selected, 2);  // alice, carol, zed

  // Renaming another contact reorders the rows around zed, which stays at index 2.
  gateway.serverCallback(nickChange, "carol aaron");
  EXPECT_EQ(toNarrow(screen.contacts->selectedNick), "zed");
  EXPECT_EQ(screen.contacts->selected, 2);  // aaron, alice, zed

  // The next move starts from where the renamed contact now is.
  screen.press(held::up);
  EXPECT_EQ(toNarrow(screen.contacts->selectedNick), "alice");
}

TEST(contactsBoxScreen, a_selected_contact_that_left_stays_until_the_user_moves_on_and_the_bar_follows_the_person) {
  // A fixed clock lets the test step past the removal delay without waiting.
  platform::setFixedClock(100000);
  screenFixture screen;
  bitlbee& gateway = screen.gateway;
  // The gateway sweeps contacts that left only while logged in.
  scriptedIrcServer server;
  server.actAsGateway("me");
  const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";
  server.reply("PRIVMSG &bitlbee :identify ", root + "Password accepted\r\n", true);
  server.reply("PRIVMSG &bitlbee :account list", root + "End of account list\r\n", true);
  gateway.login("127.0.0.1", server.port(), "me", "secret");
  // Polls for at most 5000 rounds of 1 ms, enough for the scripted identify and account list
  // replies.
  for (int i = 0; i < 5000 && gateway.loginAttemptRunning(); ++i) {
    gateway.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  for (const char* nick : {"alice", "bob", "carol"}) gateway.channelChangeCallback(joins, nick);
  screen.press(held::down);
  screen.press(held::down);
  ASSERT_EQ(toNarrow(screen.contacts->selectedNick), "bob");

  gateway.channelChangeCallback(quits, "bob Quit");
  // Still listed (as left) and still selected: the conversation being read is not swept.
  EXPECT_EQ(screen.contacts->selected, 1);
  // 5001 ms later, the frame's sweep would remove bob, but the selected conversation is kept.
  platform::advanceFixedClock(5001);
  screen.frame(0);
  EXPECT_EQ(screen.contacts->selected, 1);
  EXPECT_EQ(toNarrow(screen.contacts->selectedNick), "bob");
  EXPECT_EQ(gateway.contacts().size(), 3u);
  // Once the user moves on, bob goes after the delay, and the bar stays on carol.
  screen.press(held::down);
  ASSERT_EQ(toNarrow(screen.contacts->selectedNick), "carol");
  platform::advanceFixedClock(5001);
  traceCapture trace;
  // With carol selected, the frame's sweep removes bob; carol moves from index 2 to 1 and the bar
  // moves with her.
  screen.frame(0);
  EXPECT_EQ(gateway.contacts().size(), 2u);
  EXPECT_EQ(screen.contacts->selected, 1);
  EXPECT_EQ(toNarrow(screen.contacts->selectedNick), "carol");
  // Puts back the real clock so that later tests do not run on the fixed one.
  platform::useRealClock();
}

TEST(contactsBoxScreen, up_on_an_empty_list_leaves_nothing_selected_and_shows_the_status_text) {
  screenFixture screen;
  traceCapture trace;
  screen.press(held::up);
  // Up on an empty list leaves nothing selected, and the status text is the conversation shown.
  EXPECT_EQ(screen.contacts->selected, -1);
  EXPECT_TRUE(screen.contacts->selectedNick.empty());
  EXPECT_EQ(screen.gateway.shownConversation(), &screen.gateway.statusText());
  EXPECT_TRUE(trace.contains("FS: -1"));
  EXPECT_TRUE(trace.contains("new nick:"));
}

TEST(contactsBoxScreen, walking_down_and_up_shows_each_conversation_and_wraps_through_none) {
  screenFixture screen;
  bitlbee& gateway = screen.gateway;
  for (const char* nick : {"alice", "bob"}) gateway.channelChangeCallback(joins, nick);
  // Down past the last contact gives no selection, and up from no selection goes to the last
  // contact; the gateway's current nick follows at each step.
  const std::vector<std::pair<uint32_t, std::string>> steps = {
      {held::down, "alice"}, {held::down, "bob"}, {held::down, ""}, {held::up, "bob"}, {held::up, "alice"}, {held::up, ""},
  };
  for (const auto& [button, nick] : steps) {
    screen.press(button);
    EXPECT_EQ(toNarrow(screen.contacts->selectedNick), nick);
    EXPECT_EQ(toNarrow(gateway.currentNick()), nick);
  }
}

TEST(contactsBoxScreen, cross_goes_to_the_chat_input_where_enter_sends_the_line_and_empties_it) {
  screenFixture screen;
  screen.press(held::cross);
  // Cross switches to window 1, the chat input, and the empty frame that follows lets cross go.
  ASSERT_EQ(screen.currentIndex(), 1);
  screen.frame(0);
  // Enter on an empty line sends nothing.
  const size_t linesBefore = screen.gateway.statusText().lines.size();
  // Down acts as Enter in the chat input.
  screen.press(held::down);
  EXPECT_EQ(screen.gateway.statusText().lines.size(), linesBefore);
  // Square on the centre cell types 'm'; without a gateway the line is only echoed.
  screen.press(held::square);
  screen.press(held::square);
  ASSERT_EQ(toNarrow(screen.chat->getText()), "mm");
  screen.snapshot("chat-typing");
  screen.press(held::down);
  EXPECT_TRUE(screen.chat->getText().empty());
  // Sending empties the line and puts the cursor back at 0.
  EXPECT_EQ(screen.chat->cursorPosition(), 0);
  std::string shown;
  for (const textLine& line : screen.gateway.statusText().lines) {
    for (const textRun& run : line.runs) shown += toNarrow(run.text);
  }
  // Without a gateway connection the sent line only shows up in the status text.
  EXPECT_NE(shown.find("mm"), std::string::npos) << shown;
}

TEST(contactsBoxScreen, l_and_r_page_the_status_text_once_per_press_and_not_for_a_button_held_on_arrival) {
  screenFixture screen;
  // A long answer of the gateway's root user, as the parser reports it.
  for (int i = 1; i <= 80; ++i) screen.gateway.channelMsgCallback("root", "help line " + std::to_string(i));
  ASSERT_EQ(screen.currentIndex(), 0);
  screen.frame(0);
  // L held for three frames pages only once, 20 newer lines; another page needs a release and a
  // new press.
  for (int i = 0; i < 3; ++i) screen.frame(held::l);
  EXPECT_EQ(screen.pane->newerLines(), 20) << "held for three frames, paged once";
  screen.frame(0);
  screen.press(held::l);
  EXPECT_EQ(screen.pane->newerLines(), 40);
  screen.press(held::r);
  EXPECT_EQ(screen.pane->newerLines(), 20);
  screen.press(held::r);
  EXPECT_EQ(screen.pane->newerLines(), 0);

  // Shown again (as a switch from another window does) while L is still held from there: L
  // does nothing until it is let go.
  screen.frame(held::l);
  ASSERT_EQ(screen.pane->newerLines(), 20);
  // Showing the box again while L is held means L is ignored until it has been let go.
  screen.contacts->show();
  screen.frame(held::l);
  screen.frame(held::l);
  EXPECT_EQ(screen.pane->newerLines(), 20);
  screen.frame(0);
  screen.press(held::l);
  // After the release, a fresh L pages again, from 20 to 40.
  EXPECT_EQ(screen.pane->newerLines(), 40);
}

}  // namespace
