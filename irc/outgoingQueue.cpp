// The bounded outgoing queue and its stall rule.
#include "irc/outgoingQueue.h"

#include "platform/clock.h"

bool outgoingQueue::add(std::string_view more) {
  if (more.size() > byteLimit - size()) return false;
  if (empty()) {
    clear();
    progressMs = platform::nowMs();
  }
  bytes.append(more);
  return true;
}

void outgoingQueue::taken(size_t count) {
  if (count == 0) return;
  start += count < size() ? count : size();
  progressMs = platform::nowMs();
  if (empty()) {
    clear();
  } else if (start > byteLimit) {
    // The front is cut away now and then, not at every send.
    bytes.erase(0, start);
    start = 0;
  }
}

void outgoingQueue::clear() {
  bytes.clear();
  start = 0;
}

// Unsigned differences stay right when the millisecond clock wraps.
bool outgoingQueue::stalled() const { return !empty() && platform::nowMs() - progressMs >= stallLimitMs; }

std::optional<uint32_t> outgoingQueue::stalledAt() const {
  if (empty()) return std::nullopt;
  return progressMs + stallLimitMs;
}
