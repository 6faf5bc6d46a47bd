// The bounded store of the conversations of departed contacts.
#include "gateway/departedConversations.h"

#include <algorithm>
#include <utility>

std::list<departedConversation>::iterator departedConversations::find(const wideText& nick) {
  return std::find_if(kept.begin(), kept.end(), [&nick](const departedConversation& entry) { return entry.nick == nick; });
}

void departedConversations::keep(const wideText& nick, textLayout conversation) {
  if (capacity == 0) return;
  if (auto old = find(nick); old != kept.end()) kept.erase(old);
  while (kept.size() >= capacity) kept.pop_front();
  kept.push_back(departedConversation{nick, std::move(conversation)});
}

std::optional<textLayout> departedConversations::take(const wideText& nick) {
  auto entry = find(nick);
  if (entry == kept.end()) return std::nullopt;
  std::optional<textLayout> conversation(std::move(entry->conversation));
  kept.erase(entry);
  return conversation;
}

void departedConversations::rename(const wideText& oldNick, const wideText& newNick) {
  auto entry = find(oldNick);
  if (entry == kept.end() || oldNick == newNick) return;
  if (auto clash = find(newNick); clash != kept.end()) kept.erase(clash);
  entry->nick = newNick;
}
