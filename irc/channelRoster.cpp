// The channel's member list and its index by nick, changed together.
#include "irc/channelRoster.h"

#include <iterator>
#include <utility>

void channelRoster::add(channelMember member) {
  // Removing first erases any old index entry, whose key views the old member's nick, before that
  // node is destroyed; emplace would not have replaced it.
  remove(member.nick);
  memberList.push_back(std::move(member));
  const auto added = std::prev(memberList.end());
  // The key views the nick inside the list node, which std::list never moves.
  byNick.emplace(added->nick, added);
}

void channelRoster::remove(std::string_view nick) {
  const auto found = byNick.find(nick);
  if (found == byNick.end()) return;
  const auto member = found->second;
  // The index entry goes before the node, since its key views the node's nick.
  byNick.erase(found);
  memberList.erase(member);
}

channelMember* channelRoster::find(std::string_view nick) {
  const auto found = byNick.find(nick);
  return found == byNick.end() ? nullptr : &*found->second;
}
