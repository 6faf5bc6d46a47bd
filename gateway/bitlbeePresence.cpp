// Presence in the conversations: a short grey line when a contact comes online again, goes
// away (with the away text, which the gateway gives only in its answer to WHOIS), comes back
// or goes offline.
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
  addText(contact.conversation, presenceLineText(change, contact.nick, awayText) + U"\n", presenceColour);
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
