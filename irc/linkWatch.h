// Whether a connection still reaches its server, judged from what arrived and what the keep-alive asked.
#pragma once

#include <cstdint>
#include <optional>

// Silence alone proves nothing: a gateway with nothing to say sends nothing. The keep-alive PING is
// the question every healthy server answers, so the link counts as lost only when a keep-alive went
// out and nothing at all has arrived since, for longer than answerLimitMs.
//
// 30 s: with the keep-alive every 20 s, a dead link is noticed at most 50 s after the last sign of
// life, within the minute a user waits before wondering. A slow mobile link still answers in time:
// a lost packet is sent again after 1, 2, 4 and 8 s (15 s in all), and a radio waking from idle
// adds a few seconds more.
//
// Times come from the program clock (platform/clock.h).
class linkWatch {
 public:
  static constexpr uint32_t answerLimitMs = 30000;

  // Anything at all from the server (a line, part of a line): it is alive.
  void arrived();
  // A keep-alive went out now; a later one does not move the time of the first unanswered one.
  void keepAliveSent();
  bool lost() const;
  // How long the oldest unanswered keep-alive has waited; 0 when none is waiting.
  uint32_t unansweredForMs() const;
  // When lost() turns true if nothing arrives meanwhile (program clock); nothing when no
  // keep-alive waits for its answer.
  std::optional<uint32_t> lostAt() const;

 private:
  std::optional<uint32_t> unansweredSinceMs;
};
