// What the gateway object keeps: every addition to a conversation or the status text goes
// through the history budget, and the conversations of swept contacts wait in a bounded store
// for the contact's return.
#include <vector>

#include "gateway/bitlbee.h"
#include "gateway/historyBudget.h"
#include "gateway/rosterOrder.h"

void bitlbee::addText(textLayout& layout, const wideText& text, uint32_t colour) {
  const uint64_t shownDropped = shownLayout->droppedLines();
  layout.addText(text, colour);
  historyBudget::trimLayout(layout);
  std::vector<textLayout*> everything{&statusLayout};
  everything.reserve(1 + roster.size() + departedStore.size());
  for (contactRecord& contact : roster) everything.push_back(&contact.conversation);
  for (departedConversation& entry : departedStore.conversations()) everything.push_back(&entry.conversation);
  historyBudget::trimTogether(everything);
  const bool shownChanged = &layout == shownLayout || shownLayout->droppedLines() != shownDropped;
  if (shownChanged && conversationViewPtr) conversationViewPtr->lineAdded();
}

std::list<contactRecord>::iterator bitlbee::addContact(const wideText& nick, const std::string& wireNick,
                                                      channelPresence state) {
  auto contact = roster.emplace(rosterInsertPoint(roster.begin(), roster.end(), nick), nick, wireNick);
  contact->channelState = state;
  if (std::optional<textLayout> kept = departedStore.take(nick)) {
    contact->conversation = std::move(*kept);
    contact->hasMessages = true;
  }
  return contact;
}

void bitlbee::removeContact(std::list<contactRecord>::iterator contact) {
  // Only conversations with messages are worth a place; presence lines alone are not.
  if (contact->hasMessages) departedStore.keep(contact->nick, std::move(contact->conversation));
  roster.erase(contact);
}
