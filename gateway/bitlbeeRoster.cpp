// The roster: contacts joining, leaving, changing voice and nick, and the delayed removal of
// contacts that left (never while their unread mark is set).
#include <iterator>

#include "gateway/bitlbee.h"
#include "gateway/contactName.h"
#include "gateway/contactSweep.h"
#include "gateway/controlMessage.h"
#include "gateway/renameText.h"
#include "irc/ircNick.h"
#include "text/textConversions.h"
#include "platform/clock.h"
#include "platform/frameWake.h"
#include "platform/trace.h"

std::list<contactRecord>::iterator bitlbee::findContact(const wideText& nick) {
  return contactsByNick.find(nick, roster.end());
}

bool bitlbee::mayBeContact(const std::string& wireNick) const {
  return isPlausibleNick(wireNick) && !isGatewayUser(wireNick) && wireNick != toUtf8(ownNickText);
}

void bitlbee::memberJoined(const std::string& nick, const std::string& address) { contactJoined(nick, address); }

void bitlbee::contactJoined(const std::string& wireNick, const std::string& givenAddress) {
  platform::traceLine("JOIN -> " + wireNick);
  if (!mayBeContact(wireNick)) {
    platform::traceLine("not a nick, not adding '" + wireNick + "'");
    return;
  }
  const std::string address = checkedAddress(givenAddress);
  const wideText nick = fromUtf8(wireNick);
  auto contact = personFor(nick, wireNick, address);
  if (contact != roster.end()) {
    notePresence(*contact, presenceEvent::join);
    contact->channelState = channelPresence::away;
    contact->leaveTime = 0;
  } else if (roster.size() - strangersListed() >= contactLimit) {
    platform::traceLine("contact list full, not adding " + wireNick);
  } else {
    // A contact swept earlier gets its conversation back, and a line that it came online.
    auto added = addContact(nick, wireNick, address, channelPresence::left);
    notePresence(*added, presenceEvent::join);
    added->channelState = channelPresence::away;
  }
  redoContactsBox();
}

std::list<contactRecord>::iterator bitlbee::personFor(const wideText& nick, const std::string& wireNick,
                                                      const std::string& address) {
  auto holder = findContact(nick);
  if (address.empty()) return holder;
  auto person = contactsByNick.findAddress(address, roster.end());
  // A record with this address that is in the channel under another nick now is another contact
  // with the same address (the same person in two accounts), not this one.
  const bool elsewhere = person != roster.end() && person != holder && contactsByNick.addressed(person) &&
                         (person->channelState == channelPresence::available || person->channelState == channelPresence::away);
  if (elsewhere) person = roster.end();
  if (person == roster.end()) {
    if (holder == roster.end()) return roster.end();
    if (holder->address.empty()) {
      // Known by nick alone so far: now the gateway says who it is.
      contactsByNick.setAddress(holder, address);
      nameContact(holder);
      return holder;
    }
    // The nick went to someone else.
    loseNick(holder);
    return roster.end();
  }
  if (person != holder || person->wireNick != wireNick) giveNick(person, nick, wireNick);
  return person;
}

void bitlbee::giveNick(std::list<contactRecord>::iterator contact, const wideText& nick, const std::string& wireNick) {
  if (auto holder = findContact(nick); holder != roster.end() && holder != contact) loseNick(holder);
  const wideText oldNick = contact->nick;
  forgetName(contact);
  contactsByNick.removeNick(contact);
  // Move the record itself, so its conversation (possibly on screen) stays where it is.
  std::list<contactRecord> moving;
  moving.splice(moving.begin(), roster, contact);
  moving.front().nick = nick;
  moving.front().wireNick = wireNick;
  roster.splice(contactsByNick.insertPoint(nick, roster.end()), moving);
  contactsByNick.addNick(contact);
  nameContact(contact);
  if (contactsViewPtr && oldNick != nick) contactsViewPtr->contactRenamed(oldNick, nick);
}

void bitlbee::loseNick(std::list<contactRecord>::iterator contact) {
  platform::traceLine("nick given to another contact: " + contact->wireNick);
  contactsByNick.removeNick(contact);
  contact->wireNick.clear();
  if (contact->channelState != channelPresence::left) {
    notePresence(*contact, presenceEvent::leave);
    contact->channelState = channelPresence::left;
    contact->leaveTime = platform::nowMs();
    sweepPending = true;
  }
}

void bitlbee::nameContact(std::list<contactRecord>::iterator contact) {
  forgetName(contact);
  const wideText name = readableName(contact->nick, contact->address);
  const wideText key = lookAlikeKey(name);
  contact->nameKey = key;
  uint32_t& count = namesAlike[key];
  ++count;
  if (count == 1) {
    contact->shownName = name;
    aloneUnder[key] = contact;
    return;
  }
  // Two or more names look alike: each shows its host, so that the user can tell them apart.
  // Only the one that was alone changes besides the new one: a roster of many alike names
  // costs the same for each.
  contact->shownName = nameWithHost(name, contact->address);
  if (count == 2) {
    auto alone = aloneUnder[key];
    alone->shownName = nameWithHost(readableName(alone->nick, alone->address), alone->address);
  }
}

void bitlbee::forgetName(std::list<contactRecord>::iterator contact) {
  if (contact->nameKey.empty()) return;
  const wideText key = std::move(contact->nameKey);
  contact->nameKey.clear();
  auto counted = namesAlike.find(key);
  if (counted == namesAlike.end()) return;
  if (--counted->second == 0) {
    namesAlike.erase(counted);
    aloneUnder.erase(key);
    return;
  }
  if (counted->second != 1) return;
  // The one left alone goes back to its plain name (found once, when its group shrinks to one).
  for (auto other = roster.begin(); other != roster.end(); ++other) {
    if (other == contact || other->nameKey != key) continue;
    other->shownName = readableName(other->nick, other->address);
    aloneUnder[key] = other;
    return;
  }
}

void bitlbee::channelChangeCallback(channelChange kind, const std::string& text) {
  if (kind == channelChange::join) {
    contactJoined(text, {});
    return;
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
    // A contact that joined again in time keeps its place and its conversation; one that is
    // read, written to or has lines on their way waits another delay before it is swept.
    const bool inUse = contact->id == shownId || contact->id == heldId || outgoingLines.holdsFor(contact->id);
    if (step == sweepStep::remove && inUse) {
      contact->leaveTime = now == 0 ? 1 : now;
      sweepPending = true;
      platform::wakeBy(now + contactRemovalDelayMs + 1);
    } else if (step == sweepStep::remove) {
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
  // A row already holding the new nick is stale: the gateway has one contact of each nick, and
  // that record is someone else now.
  giveNick(contact, newNick, rename->newNick);
  if (shownNick == oldNick) shownNick = newNick;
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
    contactJoined(member.nick, member.host.empty() ? std::string() : member.user + "@" + member.host);
    if (member.voice) channelChangeCallback(channelChange::voice, member.nick);
  }
}
