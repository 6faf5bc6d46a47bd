// The small rules behind conversations: what a control-channel text is, when a presence
// change earns a line and what it says, the WHOIS lines that carry away texts, and when a
// contact that left is swept.
#include <gtest/gtest.h>

#include <string>

#include "gateway/contactSweep.h"
#include "gateway/controlMessage.h"
#include "gateway/presenceNote.h"
#include "gateway/whoisAnswer.h"
#include "text/textConversions.h"

// classifyControlMessage takes the sender, the text and the user's own nick, and gives the kind
// together with the text to show.
TEST(controlMessage, tells_gateway_answers_messages_to_the_user_and_other_talk_apart) {
  struct row {
    const char* what;
    const char* from;
    const char* text;
    const char* ownNick;
    controlMessageKind kind;
    const char* shown;
  };
  // A line is addressed to the user only when it starts with "<ownNick>: ", exactly and
  // case-sensitively, and only that first mark is removed. Root is always gateway text. An empty
  // own nick never matches, so ": hi" stays channel talk.
  const row rows[] = {
      {"a stranger's message forwarded to the user", "carol", "tester: hi alice, carol here", "tester",
       controlMessageKind::addressedToUser, "hi alice, carol here"},
      {"a reply after the user addressed a contact in the channel", "bob", "tester: reply after channel", "tester",
       controlMessageKind::addressedToUser, "reply after channel"},
      {"only the first mark is taken off", "bob", "tester: tester: twice", "tester",
       controlMessageKind::addressedToUser, "tester: twice"},
      {"an empty message after the mark is still addressed", "bob", "tester: ", "tester",
       controlMessageKind::addressedToUser, ""},
      {"the gateway's root user is status text even when it names the user", "root", "tester: you have mail", "tester",
       controlMessageKind::gatewayText, "tester: you have mail"},
      {"the gateway's ordinary answer", "root", "Password accepted", "tester", controlMessageKind::gatewayText,
       "Password accepted"},
      {"a nick that only starts like the user's", "bob", "testers: hello", "tester",
       controlMessageKind::saidInChannel, "testers: hello"},
      {"the nick without the blank after the colon", "bob", "tester:hello", "tester",
       controlMessageKind::saidInChannel, "tester:hello"},
      {"nicks compare exactly, case included", "bob", "Tester: hello", "tester",
       controlMessageKind::saidInChannel, "Tester: hello"},
      {"talk addressed to someone else", "bob", "dave: see you", "tester", controlMessageKind::saidInChannel,
       "dave: see you"},
      {"the nick alone", "bob", "tester", "tester", controlMessageKind::saidInChannel, "tester"},
      {"no own nick known yet", "bob", ": hi", "", controlMessageKind::saidInChannel, ": hi"},
  };
  for (const row& r : rows) {
    // Every row is checked even after a failure, because EXPECT does not stop the loop.
    controlMessage message = classifyControlMessage(r.from, r.text, r.ownNick);
    EXPECT_EQ(message.kind, r.kind) << r.what;
    EXPECT_EQ(message.text, r.shown) << r.what;
  }
}

// Each row gives an event and the facts before it, including the last change reported. A line is
// earned only when the event crosses a state the reader was told about: a voice after wentAway
// gives cameBack, while a voice after cameOnline gives none.
TEST(presenceNote, a_channel_event_earns_a_line_only_when_it_changes_what_the_reader_should_know) {
  using change = presenceChange;
  using event = presenceEvent;
  struct row {
    const char* what;
    event happened;
    presenceFacts before;
    change expected;
  };
  // A join gives cameOnline only when the last change was wentOffline and the final fact is set,
  // so joins at log-in stay silent.
  const row rows[] = {
      {"a first join at log-in is no news", event::join, {false, false, change::none, false}, change::none},
      {"a join of a contact with a conversation to come back to", event::join, {false, false, change::wentOffline, true},
       change::cameOnline},
      {"a join repeated while present changes nothing", event::join, {true, true, change::none, true}, change::none},
      {"the voice that completes a join", event::voice, {true, false, change::none, false}, change::none},
      {"the voice after a join, with history", event::voice, {true, false, change::cameOnline, true}, change::none},
      {"the voice that ends an away", event::voice, {true, false, change::wentAway, true}, change::cameBack},
      {"a voice while voiced", event::voice, {true, true, change::cameBack, true}, change::none},
      {"a voice for a contact not in the channel", event::voice, {false, false, change::wentAway, true}, change::none},
      {"going away from available", event::devoice, {true, true, change::none, false}, change::wentAway},
      {"a devoice while away already", event::devoice, {true, false, change::wentAway, true}, change::none},
      {"leaving while available", event::leave, {true, true, change::none, false}, change::wentOffline},
      {"leaving while away", event::leave, {true, false, change::wentAway, true}, change::wentOffline},
      {"a second leave", event::leave, {false, false, change::wentOffline, true}, change::none},
  };
  // The facts are passed as they were before the event, not after it.
  for (const row& r : rows) EXPECT_EQ(presenceChangeFor(r.happened, r.before), r.expected) << r.what;
}

// presenceLineText turns a change, a nick and the gateway's raw away text into the line shown, or
// into an empty text for none.
TEST(presenceNote, the_lines_name_the_contact_and_the_away_text_the_gateway_gave) {
  struct row {
    const char* what;
    presenceChange change;
    const char* awayText;
    const char* line;
  };
  // "Away (msg)" shows ": msg", and a bare "Away" or empty text shows nothing more. Any other
  // status word goes in brackets, as in "(Do not Disturb): busy". The outer bracket is taken from
  // the end, so nested brackets survive, and text with an unclosed bracket is shown whole in
  // brackets.
  const row rows[] = {
      {"away with a message", presenceChange::wentAway, "Away (gone fishing)", "bob went away: gone fishing"},
      {"away without a message", presenceChange::wentAway, "Away", "bob went away"},
      {"away and the gateway gave nothing", presenceChange::wentAway, "", "bob went away"},
      {"extended away", presenceChange::wentAway, "Extended Away", "bob went away (Extended Away)"},
      {"do not disturb with a message", presenceChange::wentAway, "Do not Disturb (busy)",
       "bob went away (Do not Disturb): busy"},
      {"a message with brackets of its own", presenceChange::wentAway, "Away (lunch (late))",
       "bob went away: lunch (late)"},
      {"a text that only opens a bracket", presenceChange::wentAway, "Away (lunch", "bob went away (Away (lunch)"},
      {"back", presenceChange::cameBack, "", "bob is back"},
      {"offline", presenceChange::wentOffline, "", "bob went offline"},
      {"online again", presenceChange::cameOnline, "", "bob came online"},
      {"the away text is only for going away", presenceChange::wentOffline, "Away (x)", "bob went offline"},
      {"no change, no line", presenceChange::none, "", ""},
  };
  // The result is wide text, so it is narrowed before it is compared with the expected line.
  for (const row& r : rows) EXPECT_EQ(toNarrow(presenceLineText(r.change, U"bob", r.awayText)), r.line) << r.what;
  // The away text is decoded as UTF-8, so the two-byte sequences become single code points in the
  // line.
  EXPECT_EQ(presenceLineText(presenceChange::wentAway, U"bob", "Away (gr\xc3\xbc\xc3\x9f" "e)"), U"bob went away: gr\u00fc\u00dfe")
      << "the away text is UTF-8";
}

// parseWhoisAnswer accepts only a prefixed 301 (away text) or 318 (end of answer) that names a
// nick; other WHOIS replies give no value.
TEST(whoisAnswer, reads_the_away_text_and_the_end_of_the_answer) {
  struct row {
    const char* what;
    const char* line;
    bool found;
    whoisAnswerKind kind;
    const char* nick;
    const char* text;
  };
  // The away text is the whole trailing parameter, so colons inside it are kept. A 301 without a
  // nick or without a prefix is refused, and "301" inside a PRIVMSG text is not a reply.
  const row rows[] = {
      {"an away text", ":localhost 301 tester bob :Away (gone fishing)", true, whoisAnswerKind::awayText, "bob",
       "Away (gone fishing)"},
      {"an away text with a colon in it", ":localhost 301 tester bob :Away (at 5: tea)", true,
       whoisAnswerKind::awayText, "bob", "Away (at 5: tea)"},
      {"an empty away text", ":localhost 301 tester bob :", true, whoisAnswerKind::awayText, "bob", ""},
      {"the end of the answer", ":localhost 318 tester bob :End of /WHOIS list", true, whoisAnswerKind::end, "bob", ""},
      {"the user line of the answer", ":localhost 311 tester bob bob localhost * :bob", false, {}, "", ""},
      {"the server line of the answer", ":localhost 312 tester bob alice@localhost :jabber network", false, {}, "", ""},
      {"a 301 without the nick", ":localhost 301 tester :Away", false, {}, "", ""},
      {"a 301 without a prefix", "301 tester bob :Away", false, {}, "", ""},
      {"a message that mentions 301", ":bob!bob@localhost PRIVMSG tester :301 tester bob :x", false, {}, "", ""},
      {"an empty line", "", false, {}, "", ""},
  };
  for (const row& r : rows) {
    std::optional<whoisAnswer> answer = parseWhoisAnswer(r.line);
    // ASSERT stops the test at the first row whose presence is wrong, so the fields that follow
    // are never read from an empty optional.
    ASSERT_EQ(answer.has_value(), r.found) << r.what;
    if (!answer) continue;
    EXPECT_EQ(answer->kind, r.kind) << r.what;
    EXPECT_EQ(answer->nick, r.nick) << r.what;
    EXPECT_EQ(answer->text, r.text) << r.what;
  }
}

// sweepStepFor(leaveTime, left, unread, now, delay): a leaveTime of 0 means no removal is pending.
// The elapsed time is the unsigned difference now - leaveTime, and removal needs more than the
// delay. For example, 6000 - 1000 = 5000 keeps, 6001 removes, and after a wrap 5000 - 0xFFFFFF00 =
// 5256 removes while 100 gives 356 and keeps.
TEST(contactSweep, a_contact_that_left_goes_after_the_delay_but_never_while_unread) {
  struct row {
    const char* what;
    uint32_t leaveTime;
    bool left;
    bool unread;
    uint32_t now;
    sweepStep step;
  };
  const row rows[] = {
      {"nothing pending", 0, true, false, 90000, sweepStep::keep},
      {"gone exactly the delay", 1000, true, false, 6000, sweepStep::keep},
      {"gone longer than the delay", 1000, true, false, 6001, sweepStep::remove},
      {"gone long ago but unread", 1000, true, true, 90000, sweepStep::keep},
      {"back in time", 1000, false, false, 6001, sweepStep::cameBack},
      {"back in time and unread waits for the reading", 1000, false, true, 6001, sweepStep::keep},
      {"the clock wrapped past zero", 0xFFFFFF00u, true, false, 5000, sweepStep::remove},
      {"the clock wrapped, not yet due", 0xFFFFFF00u, true, false, 100, sweepStep::keep},
  };
  // The delay is 5000 ms for every row, which the worked numbers above assume.
  for (const row& r : rows) EXPECT_EQ(sweepStepFor(r.leaveTime, r.left, r.unread, r.now, 5000), r.step) << r.what;
}

TEST(contactSweep, reading_restarts_a_pending_removal_and_leaves_others_alone) {
  // leaveTimeAfterReading(leaveTime, now) moves a pending removal to the time of reading and
  // leaves 0 alone.
  EXPECT_EQ(leaveTimeAfterReading(1000, 70000), 70000u) << "the delay counts from the reading";
  EXPECT_EQ(leaveTimeAfterReading(0, 70000), 0u) << "a contact that did not leave stays without a removal";
  // A reading at clock 0 gives 1, because 0 would mean no removal is pending.
  EXPECT_EQ(leaveTimeAfterReading(1000, 0), 1u) << "a clock at 0 still leaves a pending removal";
  // The whole story: left at 1 s, read at 60 s, so still there at 65 s and gone after 65 s.
  uint32_t leaveTime = leaveTimeAfterReading(1000, 60000);
  // 65000 - 60000 = 5000, which is not more than the delay, so the contact is kept; one more
  // millisecond removes it.
  EXPECT_EQ(sweepStepFor(leaveTime, true, false, 65000, 5000), sweepStep::keep);
  EXPECT_EQ(sweepStepFor(leaveTime, true, false, 65001, 5000), sweepStep::remove);
}
