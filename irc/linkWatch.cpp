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

void linkWatch::keepAliveSent() {
  askedSinceHeard = true;
  askedAtMs = platform::nowMs();
}

bool linkWatch::lost() const {
  return askedSinceHeard && silentForMs() >= silenceLimitMs && platform::nowMs() - askedAtMs >= answerTimeMs;
}

uint32_t linkWatch::nextCheckAt() const {
  if (!askedSinceHeard) return lastHeardMs + quietBeforeAskingMs;
  const uint32_t bySilence = lastHeardMs + silenceLimitMs;
  const uint32_t byAnswer = askedAtMs + answerTimeMs;
  // The later of the two, on the wrapping clock.
  return static_cast<int32_t>(bySilence - byAnswer) > 0 ? bySilence : byAnswer;
}
