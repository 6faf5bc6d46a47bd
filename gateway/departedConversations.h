// The conversations of contacts that were swept from the roster, kept by the contact's address
// (by nick for a contact whose address the gateway never gave) so that the person finds its
// conversation again when it joins or writes once more, under whatever nick. Bounded in count:
// the conversation kept longest goes first when a new one would exceed the capacity; the
// lines within each are bounded by the conversation's own limits.
#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <string>

#include "text/textLayout.h"
#include "text/wideText.h"

struct departedConversation {
  wideText nick;
  std::string address;
  textLayout conversation;
};

class departedConversations {
 public:
  // More people than one talks to in a session, few enough that the store stays small beside
  // the roster.
  static constexpr size_t defaultCapacity = 64;

  explicit departedConversations(size_t capacity = defaultCapacity) : capacity(capacity) {}

  // Keeps the conversation of the contact with this nick and address, in place of one kept
  // before for the same contact.
  void keep(const wideText& nick, const std::string& address, textLayout conversation);
  // Hands back the conversation kept for the contact and forgets it; none when there is none.
  // A conversation kept with an address goes only to that address.
  std::optional<textLayout> take(const wideText& nick, const std::string& address);
  // A contact renamed while gone takes its conversation along (replacing one under newNick).
  void rename(const wideText& oldNick, const wideText& newNick);

  size_t size() const { return kept.size(); }
  // Oldest first; for the memory budget, which may trim their lines.
  std::list<departedConversation>& conversations() { return kept; }

 private:
  std::list<departedConversation>::iterator find(const wideText& nick, const std::string& address);

  std::list<departedConversation> kept;
  size_t capacity;
};
