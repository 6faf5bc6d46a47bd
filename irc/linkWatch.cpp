// The liveness rule of a connection.
#include "irc/linkWatch.h"

#include "platform/clock.h"

void linkWatch::arrived() { unansweredSinceMs.reset(); }

void linkWatch::keepAliveSent() {
  if (!unansweredSinceMs) unansweredSinceMs = platform::nowMs();
}

// Unsigned differences stay right when the millisecond clock wraps (after 49 days).
uint32_t linkWatch::unansweredForMs() const {
  return unansweredSinceMs ? platform::nowMs() - *unansweredSinceMs : 0;
}

std::optional<uint32_t> linkWatch::lostAt() const {
  if (!unansweredSinceMs) return std::nullopt;
  return *unansweredSinceMs + answerLimitMs + 1;
}

bool linkWatch::lost() const { return unansweredSinceMs && unansweredForMs() > answerLimitMs; }
