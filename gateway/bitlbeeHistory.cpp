// What the gateway object keeps: every addition to a conversation or the status text goes
// through the history budget, and the conversations of swept contacts wait in a bounded store
// for the contact's return.
#include <algorithm>
#include <vector>

#include "gateway/bitlbee.h"
#include "gateway/historyBudget.h"
#include "platform/trace.h"

void bitlbee::addText(textLayout& layout, const wideText& text, uint32_t colour) {
  const uint64_t shownDropped = shownLayout->droppedLines();
  const size_t before = layout.storedBytes();
  layout.addText(text, colour);
  historyBudget::trimLayout(layout);
  if (layout.storedBytes() > before) storedBytesAtMost += layout.storedBytes() - before;
  // Walking every conversation at every line would cost a big roster dearly at each of its
  // presence lines; the walk is due only when the layouts may hold more than the budget.
  if (storedBytesAtMost > historyLimit) storedBytesAtMost = historyBudget::trimTogether(everyLayout(), historyLimit);
  const bool shownChanged = &layout == shownLayout || shownLayout->droppedLines() != shownDropped;
  if (shownChanged && conversationViewPtr) conversationViewPtr->lineAdded();
}

std::vector<textLayout*> bitlbee::everyLayout() {
  std::vector<textLayout*> everything{&statusLayout};
  everything.reserve(1 + roster.size() + departedStore.size());
  for (contactRecord& contact : roster) everything.push_back(&contact.conversation);
  for (departedConversation& entry : departedStore.conversations()) everything.push_back(&entry.conversation);
  return everything;
}

size_t bitlbee::giveBackOldestHistory() {
  const std::vector<textLayout*> everything = everyLayout();
  size_t held = 0;
  for (const textLayout* layout : everything) held += layout->storedBytes();
  // Half of what is held each time memory is found low, down to the least the history keeps.
  historyLimit = std::min(historyLimit, std::max(held / 2, historyBudget::lowestBytes));
  if (held <= historyLimit) return 0;
  storedBytesAtMost = historyBudget::trimTogether(everything, historyLimit);
  const size_t given = held - storedBytesAtMost;
  platform::traceFormat("Memory is low: gave back %zu bytes of the oldest history", given);
  addToShown(U"Memory is low: the oldest lines were let go\n", red);
  return given;
}

std::list<contactRecord>::iterator bitlbee::addContact(const wideText& nick, const std::string& wireNick,
                                                      channelPresence state) {
  auto contact = roster.emplace(contactsByNick.insertPoint(nick, roster.end()), nick, wireNick);
  contactsByNick.add(contact);
  contact->channelState = state;
  if (std::optional<textLayout> kept = departedStore.take(nick)) {
    contact->conversation = std::move(*kept);
    contact->hasMessages = true;
  }
  // A kept conversation was counted already; counting it again only brings the next walk closer.
  storedBytesAtMost += contact->conversation.storedBytes();
  return contact;
}

void bitlbee::removeContact(std::list<contactRecord>::iterator contact) {
  // Only conversations with messages are worth a place; presence lines alone are not.
  if (contact->hasMessages) departedStore.keep(contact->nick, std::move(contact->conversation));
  contactsByNick.remove(contact->nick);
  roster.erase(contact);
}
