// The outbox of typed lines.
#include "gateway/outbox.h"

#include <algorithm>
#include <unordered_set>

// Refuses once 200 lines are held or the new text would take the byte total over 64 KiB; bytes
// counts only the texts, so confirm can subtract each removed line's size again.
bool outbox::add(outgoingLine line) {
  if (lines.size() >= lineLimit || bytes + line.text.size() > byteLimit) return false;
  bytes += line.text.size();
  lines.push_back(std::move(line));
  return true;
}

void outbox::sendWaiting(const std::function<bool(const outgoingLine&)>& send,
                         const std::function<void(const outgoingLine&)>& changed) {
  // Contacts whose line was refused in this pass. With waiting lines A1, B1, A2, if A1 does not go
  // then B1 is still offered but A2 is not, so A2 never overtakes A1.
  std::unordered_set<uint32_t> heldBack;
  for (outgoingLine& line : lines) {
    if (line.state != deliveryState::waiting || heldBack.count(line.contactId) != 0) continue;
    if (!send(line)) {
      heldBack.insert(line.contactId);
      continue;
    }
    line.state = deliveryState::sent;
    changed(line);
  }
}

// Only sent lines without a token are stamped; lines already covered by an earlier PING keep that
// older token, so each line belongs to exactly one PING.
bool outbox::coverSent(uint32_t token) {
  bool covered = false;
  for (outgoingLine& line : lines) {
    if (line.state != deliveryState::sent || line.confirmToken != 0) continue;
    line.confirmToken = token;
    covered = true;
  }
  return covered;
}

void outbox::confirm(uint32_t token, const std::function<void(const outgoingLine&)>& changed) {
  // Token 0 marks lines not yet covered by any PING; it must never confirm them.
  if (token == 0) return;
  for (outgoingLine& line : lines) {
    if (line.state != deliveryState::sent || line.confirmToken != token) continue;
    line.state = deliveryState::confirmed;
    changed(line);
  }
  // The PINGs are answered in order: every line confirmed is done with, wherever it stands.
  const auto done = std::remove_if(lines.begin(), lines.end(), [this](const outgoingLine& line) {
    if (line.state != deliveryState::confirmed) return false;
    // The predicate also keeps bytes in step with add, since each confirmed line leaves here and
    // nowhere else.
    bytes -= line.text.size();
    return true;
  });
  lines.erase(done, lines.end());
}

// Only sent lines change: confirmed ones were already erased and waiting ones still wait. The
// token is cleared so the next PING after the resend covers the line again.
void outbox::linkLost(const std::function<void(const outgoingLine&)>& changed) {
  for (outgoingLine& line : lines) {
    if (line.state != deliveryState::sent) continue;
    line.state = deliveryState::waiting;
    line.again = true;
    line.confirmToken = 0;
    changed(line);
  }
}

bool outbox::holdsFor(uint32_t contactId) const {
  return std::any_of(lines.begin(), lines.end(), [contactId](const outgoingLine& line) { return line.contactId == contactId; });
}

bool outbox::hasWaiting() const {
  return std::any_of(lines.begin(), lines.end(), [](const outgoingLine& line) { return line.state == deliveryState::waiting; });
}

char32_t deliveryMark(const outgoingLine& line) {
  switch (line.state) {
    case deliveryState::waiting:
      return U'\u2026';  // …
    case deliveryState::sent:
      return line.again ? U'\u00BB' : U'\u203A';  // » for a second sending, › for the first
    case deliveryState::confirmed:
      return line.again ? U'\u00BB' : U'\u2713';  // a line that may have come twice keeps its »
  }
  // Reached only for a state outside the three enumerators.
  return U' ';
}
