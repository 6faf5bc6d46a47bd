// The roster: contacts joining, leaving, changing voice and nick, and the delayed removal of
// contacts that left (never while their unread mark is set).
#include <iterator>

#include "gateway/bitlbee.h"
#include "gateway/contactSweep.h"
#include "gateway/renameText.h"
#include "irc/ircNick.h"
#include "text/textConversions.h"
#include "platform/clock.h"
#include "platform/frameWake.h"
#include "platform/trace.h"

std::list<contactRecord>::iterator bitlbee::findContact(const wideText& nick) {
  return contactsByNick.find(nick, roster.end());
}

void bitlbee::channelChangeCallback(channelChange kind, const std::string& text) {
  if (kind == channelChange::join) {
    platform::traceLine("JOIN -> " + text);
    if (!isPlausibleNick(text)) {
      platform::traceLine("not a nick, not adding '" + text + "'");
      return;
    }
    wideText nick = fromUtf8(text);
    auto existing = findContact(nick);
    if (existing != roster.end()) {
      notePresence(*existing, presenceEvent::join);
      existing->channelState = channelPresence::away;
      existing->leaveTime = 0;
    } else if (roster.size() >= contactLimit) {
      platform::traceLine("contact list full, not adding " + text);
    } else {
      // A contact swept earlier gets its conversation back, and a line that it came online.
      auto added = addContact(nick, text, channelPresence::left);
      notePresence(*added, presenceEvent::join);
      added->channelState = channelPresence::away;
    }
  } else if (kind == channelChange::part || kind == channelChange::quit) {
    std::string who = text.substr(0, text.find(' '));
    platform::traceLine("LEAVE -> " + who);
    auto contact = findContact(fromUtf8(who));
    if (contact != roster.end()) {
      notePresence(*contact, presenceEvent::leave);
      contact->channelState = channelPresence::left;
      contact->leaveTime = platform::nowMs();
      sweepPending = true;
    }
  } else if (kind == channelChange::voice || kind == channelChange::devoice) {
    platform::traceLine((kind == channelChange::voice ? "VOICE -> " : "DEVOICE -> ") + text);
    auto contact = findContact(fromUtf8(text));
    if (contact != roster.end()) {
      notePresence(*contact, kind == channelChange::voice ? presenceEvent::voice : presenceEvent::devoice);
      contact->channelState = kind == channelChange::voice ? channelPresence::available : channelPresence::away;
    }
  } else {
    platform::traceLine("channelChangeCallback(" + std::to_string(static_cast<int>(kind)) + ", " + text + ")");
    return;
  }
  redoContactsBox();
}

void bitlbee::sweepContacts() {
  if (!sweepPending) return;
  sweepPending = false;
  const uint32_t now = platform::nowMs();
  bool removed = false;
  // Every contact that is due goes in this one pass, however many left together.
  for (auto contact = roster.begin(); contact != roster.end();) {
    const auto next = std::next(contact);
    const sweepStep step = sweepStepFor(contact->leaveTime, contact->channelState == channelPresence::left,
                                        contact->unread, now, contactRemovalDelayMs);
    if (step != sweepStep::keep) contact->leaveTime = 0;
    if (contact->leaveTime != 0) {
      sweepPending = true;
      platform::wakeBy(contact->leaveTime + contactRemovalDelayMs + 1);
    }
    // A contact that joined again in time keeps its place and its conversation.
    if (step == sweepStep::remove) {
      if (contact->nick == shownNick) showConversationOf(nullptr);
      removeContact(contact);
      removed = true;
    }
    contact = next;
  }
  if (removed) redoContactsBox();
}

void bitlbee::renameContact(const std::string& text) {
  std::optional<renameText> rename = parseRenameText(text);
  if (!rename) {
    platform::traceLine("unable to find a new nick for renaming in '" + text + "'");
    return;
  }
  if (!isPlausibleNick(rename->newNick)) {
    platform::traceLine("not a nick, not renaming " + rename->oldNick + " to '" + rename->newNick + "'");
    return;
  }
  wideText oldNick = fromUtf8(rename->oldNick);
  wideText newNick = fromUtf8(rename->newNick);
  auto contact = findContact(oldNick);
  if (contact == roster.end()) {
    platform::traceLine("unable to find " + rename->oldNick + " for renaming to " + rename->newNick);
    // A contact renamed while swept finds its conversation under the new nick.
    departedStore.rename(oldNick, newNick);
    return;
  }
  // A row already holding the new nick is stale: the gateway has one contact of each nick.
  if (auto stale = findContact(newNick); stale != roster.end() && stale != contact) {
    if (stale->unread) updateUnread(-1);
    if (shownNick == newNick) showConversationOf(nullptr);
    removeContact(stale);
  }
  // Move the record itself, so its conversation (possibly on screen) stays where it is.
  std::list<contactRecord> moving;
  moving.splice(moving.begin(), roster, contact);
  contactsByNick.remove(oldNick);
  moving.front().nick = newNick;
  moving.front().wireNick = rename->newNick;
  roster.splice(contactsByNick.insertPoint(newNick, roster.end()), moving);
  contactsByNick.add(contact);
  if (shownNick == oldNick) openConversation(newNick);
  if (contactsViewPtr) contactsViewPtr->contactRenamed(oldNick, newNick);
}

void bitlbee::setContactsView(contactsView* view) {
  contactsViewPtr = view;
  if (contactsViewPtr) contactsViewPtr->setContacts(&roster);
}

void bitlbee::redoContactsBox() {
  platform::traceLine("redoContactsBox()");
  if (contactsViewPtr) contactsViewPtr->redoContactsBox();
}

void bitlbee::unreadContactWroteAgain() {
  platform::traceLine("redoContactsBox()");
  if (contactsViewPtr) contactsViewPtr->unreadContactWroteAgain();
}

// A session taken over is already in the channel: its contacts come in the member list that the
// client asks for when it is joined again, not as joins, and are added as if they had joined.
void bitlbee::memberListEnded() {
  if (!takingOver || !client()) return;
  takingOver = false;
  const std::string own = toNarrow(ownNickText);
  for (const channelMember& member : client()->members()) {
    if (member.nick == "root" || member.nick == own) continue;
    channelChangeCallback(channelChange::join, member.nick);
    if (member.voice) channelChangeCallback(channelChange::voice, member.nick);
  }
}
