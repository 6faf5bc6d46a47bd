// The bounded store of the conversations of departed contacts.
#include "gateway/departedConversations.h"

#include <algorithm>
#include <utility>

std::list<departedConversation>::iterator departedConversations::find(const wideText& nick,
                                                                    const std::string& address) {
  // An empty address matches only an entry kept without an address whose nick is equal; a
  // non-empty address matches any entry with that address, whatever its nick, so a person back
  // under a new nick still finds the conversation.
  return std::find_if(kept.begin(), kept.end(), [&](const departedConversation& entry) {
    return address.empty() ? entry.address.empty() && entry.nick == nick : entry.address == address;
  });
}

void departedConversations::keep(const wideText& nick, const std::string& address, textLayout conversation) {
  // A capacity of 0 keeps nothing.
  if (capacity == 0) return;
  // The earlier entry goes first, so it does not count against the capacity, and the replacement
  // is placed at the back as the newest.
  if (auto old = find(nick, address); old != kept.end()) kept.erase(old);
  while (kept.size() >= capacity) kept.pop_front();
  kept.push_back(departedConversation{nick, address, std::move(conversation)});
}

std::optional<textLayout> departedConversations::take(const wideText& nick, const std::string& address) {
  auto entry = find(nick, address);
  if (entry == kept.end()) return std::nullopt;
  // Moved out before the erase, which destroys the entry.
  std::optional<textLayout> conversation(std::move(entry->conversation));
  kept.erase(entry);
  return conversation;
}

void departedConversations::rename(const wideText& oldNick, const wideText& newNick) {
  // Only a conversation kept by nick follows the nick; one kept by address is found by address.
  auto entry = find(oldNick, {});
  // Equal nicks stop here; otherwise the clash lookup would find the entry itself and erase it,
  // leaving the iterator dangling.
  if (entry == kept.end() || oldNick == newNick) return;
  if (auto clash = find(newNick, {}); clash != kept.end()) kept.erase(clash);
  entry->nick = newNick;
}
