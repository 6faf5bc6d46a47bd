// The joined channel's members in the order the parser learnt them, with an index by exact nick:
// a JOIN, a MODE or a departure finds its member at once instead of walking the list, so a roster
// of thousands comes in with work in proportion to its size.
#pragma once

#include <cstddef>
#include <list>
#include <string_view>
#include <unordered_map>

#include "irc/channelMember.h"

class channelRoster {
 public:
  channelRoster() = default;
  // The index points into the list's nodes.
  channelRoster(const channelRoster&) = delete;
  channelRoster& operator=(const channelRoster&) = delete;

  // Adds the member at the end; a member with the same nick is replaced (and moves to the end).
  void add(channelMember member);
  // Erases the member with exactly this nick, if any.
  void remove(std::string_view nick);
  // The member with exactly this nick, or null.
  channelMember* find(std::string_view nick);

  const std::list<channelMember>& members() const { return memberList; }
  size_t size() const { return memberList.size(); }

 private:
  std::list<channelMember> memberList;
  // Keyed by views of the members' own nicks, which stay put while the member is in the list.
  std::unordered_map<std::string_view, std::list<channelMember>::iterator> byNick;
};
