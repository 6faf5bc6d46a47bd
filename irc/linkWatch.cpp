// The liveness rule of a connection.
#include "irc/linkWatch.h"

#include "platform/clock.h"

void linkWatch::started() { arrived(); }

void linkWatch::arrived() {
  lastHeardMs = platform::nowMs();
  askedSinceHeard = false;
}

// Unsigned differences stay right when the millisecond clock wraps (after 49 days).
uint32_t linkWatch::silentForMs() const { return platform::nowMs() - lastHeardMs; }

bool linkWatch::keepAliveDue() const { return !askedSinceHeard && silentForMs() >= quietBeforeAskingMs; }

void linkWatch::keepAliveSent() { askedSinceHeard = true; }

bool linkWatch::lost() const { return silentForMs() >= silenceLimitMs; }

uint32_t linkWatch::nextCheckAt() const {
  return lastHeardMs + (askedSinceHeard ? silenceLimitMs : quietBeforeAskingMs);
}
