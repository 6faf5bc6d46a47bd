// The reconnect back-off and its countdown.
#include "gateway/reconnectSchedule.h"

#include <algorithm>
#include <random>

#include "platform/clock.h"

uint32_t reconnectWaitMs(uint32_t failures, uint32_t randomValue) {
  uint32_t base = reconnectSchedule::firstWaitMs;
  // The loop stops once base reaches 60 s, so a large failure count cannot overflow. Failures 3
  // give 16000; failures 5 give 64000, cut to 60000.
  for (uint32_t i = 0; i < failures && base < reconnectSchedule::longestWaitMs; ++i) base *= 2;
  base = std::min(base, reconnectSchedule::longestWaitMs);
  // With failures 0 the base is 2000 and the jitter takes randomValue % 201, so the wait lies
  // between 1800 and 2000 ms.
  return base - randomValue % (base / reconnectSchedule::jitterDivisor + 1);
}

std::string countdownText(uint32_t remainingMs) {
  if (remainingMs == 0) return "Trying again now";
  // Rounds up: 1 ms left shows "1 s", and 8000 ms shows "8 s".
  return "Trying again in " + std::to_string((remainingMs + 999) / 1000) + " s";
}

reconnectSchedule::randomSource reconnectSchedule::defaultRandom() {
  // The generator lives in the function; one per schedule, seeded once.
  return [generator = std::minstd_rand(std::random_device{}())]() mutable {
    return static_cast<uint32_t>(generator());
  };
}

reconnectSchedule::reconnectSchedule(randomSource source) : random(std::move(source)) {}

void reconnectSchedule::startWait() {
  current = reconnectState::waiting;
  waitStartMs = platform::nowMs();
  waitMs = reconnectWaitMs(failures, random());
}

void reconnectSchedule::linkLost() {
  if (current != reconnectState::online) return;
  // The initial online state has no upSinceMs, so a first loss resets failures; unsigned
  // subtraction keeps the elapsed time right across a clock wrap.
  const bool shortLived = upSinceMs && platform::nowMs() - *upSinceMs < goodSessionMs;
  failures = shortLived ? failures + 1 : 0;
  upSinceMs.reset();
  startWait();
}

void reconnectSchedule::attemptFailed() {
  // After a refused password no failure can restart the waits.
  if (current == reconnectState::givenUp) return;
  ++failures;
  startWait();
}

void reconnectSchedule::attemptRefused() { current = reconnectState::givenUp; }

void reconnectSchedule::linkBack() {
  current = reconnectState::online;
  upSinceMs = platform::nowMs();
}

uint32_t reconnectSchedule::remainingMs() const {
  if (current != reconnectState::waiting) return 0;
  const uint32_t waited = platform::nowMs() - waitStartMs;
  return waited >= waitMs ? 0 : waitMs - waited;
}

uint32_t reconnectSchedule::nextChangeInMs() const {
  const uint32_t left = remainingMs();
  // The countdown rounds up: it goes from n to n - 1 s when exactly (n - 1) s are left.
  return left == 0 ? 0 : left - (left - 1) / 1000 * 1000;
}

bool reconnectSchedule::attemptDue() const { return current == reconnectState::waiting && remainingMs() == 0; }
