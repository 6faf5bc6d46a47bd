// The conversations of contacts that were swept from the roster, kept by nick so that the
// contact finds its conversation again when it joins or writes once more. Bounded in count:
// the conversation kept longest goes first when a new one would exceed the capacity; the
// lines within each are bounded by the conversation's own limits.
#pragma once

#include <cstddef>
#include <list>
#include <optional>

#include "text/textLayout.h"
#include "text/wideText.h"

struct departedConversation {
  wideText nick;
  textLayout conversation;
};

class departedConversations {
 public:
  // More people than one talks to in a session, few enough that the store stays small beside
  // the roster.
  static constexpr size_t defaultCapacity = 64;

  explicit departedConversations(size_t capacity = defaultCapacity) : capacity(capacity) {}

  // Keeps the conversation under nick, in place of one kept before under the same nick.
  void keep(const wideText& nick, textLayout conversation);
  // Hands back the conversation kept under nick and forgets it; none when there is none.
  std::optional<textLayout> take(const wideText& nick);
  // A contact renamed while gone takes its conversation along (replacing one under newNick).
  void rename(const wideText& oldNick, const wideText& newNick);

  size_t size() const { return kept.size(); }
  // Oldest first; for the memory budget, which may trim their lines.
  std::list<departedConversation>& conversations() { return kept; }

 private:
  std::list<departedConversation>::iterator find(const wideText& nick);

  std::list<departedConversation> kept;
  size_t capacity;
};
