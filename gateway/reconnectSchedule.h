// When to try the gateway again after the link was lost: waits of 2, 4, 8 ... up to 60 s, each a
// little shorter by chance, and the countdown the user sees meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

enum class reconnectState {
  online,   // the link is up (or was never lost)
  waiting,  // lost; the next attempt is due when the wait is over
  givenUp,  // the gateway refused the login: trying again cannot help
};

class reconnectSchedule {
 public:
  static constexpr uint32_t firstWaitMs = 2000;
  static constexpr uint32_t longestWaitMs = 60000;
  // Each wait is shortened by a random share of up to a tenth, so that many clients dropped
  // together by one gateway do not all come back in the same second.
  static constexpr uint32_t jitterDivisor = 10;
  // A session counts as good once it has stayed up this long: a gateway that accepts the login and
  // drops the link soon after is tried again after growing waits, like one that cannot be reached.
  static constexpr uint32_t goodSessionMs = 60000;

  // Any 32-bit number; the program uses a seeded generator, tests give fixed values.
  using randomSource = std::function<uint32_t()>;
  static randomSource defaultRandom();

  explicit reconnectSchedule(randomSource random = defaultRandom());

  // Times come from the program clock (platform/clock.h).
  // online -> waiting: with the first wait after a good session, after a short-lived one with the
  // wait that follows the last; ignored unless online.
  void linkLost();
  // An attempt did not get through: waiting again, with the next longer wait.
  void attemptFailed();
  // The gateway refused the password: no more attempts.
  void attemptRefused();
  // Logged in (again): online; the session is good once it has lasted goodSessionMs.
  void linkBack();

  reconnectState state() const { return current; }
  bool attemptDue() const;
  // What is left of the current wait; 0 when not waiting or the wait is over.
  uint32_t remainingMs() const;
  // How long until the countdown shows another whole second or the attempt is due; 0 when that
  // is now or nothing is waited for.
  uint32_t nextChangeInMs() const;
  // The wait now running (after its share of chance), in milliseconds; 0 when not waiting.
  uint32_t currentWaitMs() const { return current == reconnectState::waiting ? waitMs : 0; }
  // Attempts that failed (and sessions that were short-lived) since the last good session.
  uint32_t failedAttempts() const { return failures; }

 private:
  void startWait();

  randomSource random;
  reconnectState current = reconnectState::online;
  uint32_t failures = 0;
  uint32_t waitStartMs = 0;
  uint32_t waitMs = 0;
  std::optional<uint32_t> upSinceMs;
};

// The wait before attempt number failures + 1: 2 s doubled for every failure, at most 60 s,
// less randomValue modulo a tenth of it (plus one millisecond).
uint32_t reconnectWaitMs(uint32_t failures, uint32_t randomValue);

// "Trying again in 8 s": whole seconds, rounded up so that the count never shows 0 while waiting;
// "Trying again now" when nothing is left.
std::string countdownText(uint32_t remainingMs);
