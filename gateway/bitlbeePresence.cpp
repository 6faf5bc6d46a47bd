// Presence in the conversations: a short grey line when a contact comes online again, goes
// away (with the away text, which the gateway gives only in its answer to WHOIS), comes back
// or goes offline.
#include <iterator>

#include "gateway/bitlbee.h"
#include "gateway/ircFormatting.h"
#include "gateway/whoisAnswer.h"
#include "text/textConversions.h"
#include "irc/ircClient.h"
#include "platform/clock.h"
#include "platform/frameWake.h"

namespace {
bool inChannel(const contactRecord& contact) {
  return contact.channelState == channelPresence::available || contact.channelState == channelPresence::away;
}
}  // namespace

void bitlbee::notePresence(contactRecord& contact, presenceEvent event) {
  // A line still waiting for its away text goes first, as it is, so the order stays true.
  if (contact.awayAskedAt != 0 && event != presenceEvent::devoice) addPresenceLine(contact, presenceChange::wentAway, "");
  presenceFacts facts;
  facts.inChannel = inChannel(contact);
  facts.voiced = contact.channelState == channelPresence::available;
  facts.lastNote = contact.lastNote;
  facts.hasHistory = contact.hasMessages || contact.lastNote != presenceChange::none;
  const presenceChange change = presenceChangeFor(event, facts);
  if (change == presenceChange::none) return;
  if (change == presenceChange::wentAway && client() &&
      client()->sendWhois(toNarrow(contact.nick))) {
    // The line is written when the answer comes (or does not come in time).
    const uint32_t now = platform::nowMs();
    contact.awayAskedAt = now == 0 ? 1 : now;
    awayWaitsPending = true;
    contact.lastNote = presenceChange::wentAway;
    return;
  }
  addPresenceLine(contact, change, "");
}

void bitlbee::addPresenceLine(contactRecord& contact, presenceChange change, std::string_view awayText) {
  contact.awayAskedAt = 0;
  contact.lastNote = change;
  textLayout& layout = contact.conversation;
  // A run of presence lines keeps its first and its latest line: comings and goings never push
  // messages out of the history.
  const bool followsPresence =
      contact.presenceSerial != 0 && layout.droppedLines() + layout.lines.size() == contact.linesAfterPresence;
  if (followsPresence && contact.presenceRun >= 2 && layout.removeLastLine(contact.presenceSerial)) --contact.presenceRun;
  contact.presenceRun = followsPresence ? contact.presenceRun + 1 : 1;
  // The line being filled (the last) becomes the presence line's first row; counted from the
  // first line ever made, so that lines dropped meanwhile do not move it.
  const uint64_t firstRow = layout.droppedLines() + layout.lines.size() - 1;
  addText(layout, presenceLineText(change, contact.nick, awayText) + U"\n", presenceColour);
  contact.presenceSerial = 0;
  if (firstRow >= layout.droppedLines()) {
    contact.presenceSerial = std::next(layout.lines.begin(), static_cast<std::ptrdiff_t>(firstRow - layout.droppedLines()))->serial;
  }
  contact.linesAfterPresence = layout.droppedLines() + layout.lines.size();
}

void bitlbee::whoisLine(const std::string& line) {
  std::optional<whoisAnswer> answer = parseWhoisAnswer(line);
  if (!answer) return;
  auto contact = findContact(fromUtf8(answer->nick));
  if (contact == roster.end() || contact->awayAskedAt == 0) return;
  addPresenceLine(*contact, presenceChange::wentAway, withoutFormatting(answer->text));
}

void bitlbee::finishAwayWaits() {
  if (!awayWaitsPending) return;
  awayWaitsPending = false;
  const uint32_t now = platform::nowMs();
  for (contactRecord& contact : roster) {
    if (contact.awayAskedAt == 0) continue;
    if (now - contact.awayAskedAt > awayTextWaitMs) {
      addPresenceLine(contact, presenceChange::wentAway, "");
    } else {
      awayWaitsPending = true;
      platform::wakeBy(contact.awayAskedAt + awayTextWaitMs + 1);
    }
  }
}
