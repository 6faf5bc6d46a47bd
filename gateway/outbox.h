// The lines the user typed for contacts, from the moment they are typed until the gateway has
// confirmed them: each waits while the link is down or its contact cannot be reached, goes out
// in the order it was typed, and counts as confirmed once the gateway answered a PING sent after
// it. A line that went out but was not confirmed before the link was lost waits again, to go
// out once more after the return (it may then arrive twice, and says so).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

enum class deliveryState { waiting, sent, confirmed };

struct outgoingLine {
  uint32_t contactId = 0;
  std::string text;  // as it goes on the wire (UTF-8)
  // The line of the contact's conversation whose mark shows how far this one got.
  uint64_t markSerial = 0;
  deliveryState state = deliveryState::waiting;
  // It went out once before a lost link, unconfirmed: the contact may receive it twice.
  bool again = false;
  // The PING sent after it went out; 0 before one was sent.
  uint32_t confirmToken = 0;
};

class outbox {
 public:
  // Far more than anyone types while a link is down; a bound all the same.
  static constexpr size_t lineLimit = 200;
  static constexpr size_t byteLimit = 64 * 1024;

  // False (and nothing kept) when the outbox is full.
  bool add(outgoingLine line);
  // Offers each waiting line, oldest first, to send (true: it went out); after a contact's line
  // did not go, that contact's later lines are not offered, so its lines keep their order.
  // changed is told of every line that went out.
  void sendWaiting(const std::function<bool(const outgoingLine&)>& send,
                   const std::function<void(const outgoingLine&)>& changed);
  // The lines that went out and wait for a PING are covered by the one with this token; false
  // when there were none.
  bool coverSent(uint32_t token);
  // The PING with this token was answered: its lines are confirmed (told to changed) and forgotten.
  void confirm(uint32_t token, const std::function<void(const outgoingLine&)>& changed);
  // The link is gone: the lines that went out unconfirmed wait again (told to changed).
  void linkLost(const std::function<void(const outgoingLine&)>& changed);
  // Whether lines to this contact wait or are unconfirmed.
  bool holdsFor(uint32_t contactId) const;
  bool hasWaiting() const;
  size_t size() const { return lines.size(); }
  const std::deque<outgoingLine>& all() const { return lines; }

 private:
  std::deque<outgoingLine> lines;
  size_t bytes = 0;
};

// The one-cell mark that shows a line's state at the start of its row.
char32_t deliveryMark(const outgoingLine& line);
