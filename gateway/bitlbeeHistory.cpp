// What the gateway object keeps: every addition to a conversation or the status text goes
// through the history budget, and the conversations of swept contacts wait in a bounded store
// for the contact's return.
#include <algorithm>
#include <iterator>
#include <vector>

#include "gateway/bitlbee.h"
#include "gateway/historyBudget.h"
#include "platform/trace.h"
#include "platform/clock.h"

namespace {

// A control character from the wire (a line feed decoded from a message, an escape) must not
// break a row or reach the screen raw: each shows as U+FFFD. Only the line end the gateway
// object itself puts last stays.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

const wideText& visible(const wideText& text, wideText& scratch) {
  const size_t checked = !text.empty() && text.back() == U'\n' ? text.size() - 1 : text.size();
  if (std::none_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(checked), isControl)) return text;
  scratch = text;
  for (size_t i = 0; i < checked; ++i) {
    if (isControl(scratch[i])) scratch[i] = scratch[i] == U'\t' ? U' ' : U'\uFFFD';
  }
  return scratch;
}

// "hh:mm" and the mark: the row of every line says when it came or went. A line without a mark
// has a no-break space there, so that the stamp is one word of seven cells either way.
wideText stampOf(uint32_t minuteOfDay, char32_t mark) {
  wideText stamp = U"00:00";
  stamp[0] = U'0' + (minuteOfDay / 600) % 10;
  stamp[1] = U'0' + (minuteOfDay / 60) % 10;
  stamp[3] = U'0' + (minuteOfDay % 60) / 10;
  stamp[4] = U'0' + minuteOfDay % 10;
  stamp.push_back(mark);
  stamp.push_back(U' ');
  return stamp;
}

}  // namespace

void bitlbee::addText(textLayout& layout, const wideText& given, uint32_t colour, char32_t mark) {
  const uint64_t shownDropped = shownLayout->droppedLines();
  const size_t before = layout.storedBytes();
  static wideText scratch;
  const wideText& text = visible(given, scratch);
  if (layout.lines.back().runs.empty() && !text.empty()) layout.addText(stampOf(platform::minuteOfDay(), mark), stampColour);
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
                                                      const std::string& address, channelPresence state) {
  auto contact = roster.emplace(contactsByNick.insertPoint(nick, roster.end()), ++lastContactId, nick, wireNick);
  contact->address = address;
  contactsByNick.add(contact);
  nameContact(contact);
  contact->channelState = state;
  if (std::optional<textLayout> kept = departedStore.take(nick, address)) {
    contact->conversation = std::move(*kept);
    contact->hasMessages = true;
  }
  // A kept conversation was counted already; counting it again only brings the next walk closer.
  storedBytesAtMost += contact->conversation.storedBytes();
  return contact;
}

void bitlbee::removeContact(std::list<contactRecord>::iterator contact) {
  // Only conversations with messages are worth a place; presence lines alone are not.
  if (contact->hasMessages) departedStore.keep(contact->nick, contact->address, std::move(contact->conversation));
  forgetName(contact);
  contactsByNick.remove(contact);
  roster.erase(contact);
}

size_t bitlbee::strangersListed() {
  for (auto entry = strangerOrder.begin(); entry != strangerOrder.end();) {
    auto stranger = contactsByNick.findId(*entry, roster.end());
    const bool gone = stranger == roster.end() || stranger->channelState != channelPresence::stranger;
    entry = gone ? strangerOrder.erase(entry) : std::next(entry);
  }
  return strangerOrder.size();
}

std::list<contactRecord>::iterator bitlbee::addStranger(const wideText& nick, const std::string& wireNick,
                                                       const std::string& address) {
  // Strangers have places of their own: however many write, the contacts in the channel keep
  // theirs. When the strangers' places are taken, the one kept longest that the user is not
  // reading, writing to or yet to read makes room (its conversation is kept like a swept one's).
  if (strangerOrder.size() >= strangerLimit && strangersListed() >= strangerLimit) {
    for (auto entry = strangerOrder.begin(); entry != strangerOrder.end();) {
      auto stranger = contactsByNick.findId(*entry, roster.end());
      if (strangerOrder.size() < strangerLimit) break;
      const bool inUse = stranger->unread || stranger->id == shownId || stranger->id == heldId ||
                         outgoingLines.holdsFor(stranger->id);
      if (inUse) {
        ++entry;
        continue;
      }
      entry = strangerOrder.erase(entry);
      removeContact(stranger);
    }
    if (strangerOrder.size() >= strangerLimit) return roster.end();
  }
  auto contact = addContact(nick, wireNick, address, channelPresence::stranger);
  strangerOrder.push_back(contact->id);
  return contact;
}
