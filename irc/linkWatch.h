// Whether a joined connection still reaches its server, judged from when it last heard anything.
#pragma once

#include <cstdint>

// Silence alone proves nothing: a gateway with nothing to say sends nothing. So after
// quietBeforeAskingMs without a byte the client asks (a keep-alive PING, which every healthy
// server answers), and the link counts as lost when silenceLimitMs have passed since the last
// byte and at least answerTimeMs after the question: the server always has 10 s to answer (also
// when the program itself was held up, e.g. a console asleep). A dead link is noticed within 20 s
// of the last byte, while a quiet healthy link costs one short line each way per 10 s, and a busy
// one none.
// 10 s to answer is plenty for a slow mobile link: the question is one small packet, sent again
// by TCP after 1, 2 and 4 s when lost.
//
// Times come from the program clock (platform/clock.h).
class linkWatch {
 public:
  static constexpr uint32_t quietBeforeAskingMs = 10000;
  static constexpr uint32_t silenceLimitMs = 20000;
  static constexpr uint32_t answerTimeMs = silenceLimitMs - quietBeforeAskingMs;

  // The connection is up now: counts as hearing the server.
  void started();
  // Anything at all from the server (a line, part of a line): it is alive.
  void arrived();
  // Quiet long enough to ask, and not asked since the last byte.
  bool keepAliveDue() const;
  void keepAliveSent();
  bool lost() const;
  // The next time keepAliveDue or lost turns true if nothing arrives meanwhile (program clock).
  uint32_t nextCheckAt() const;
  uint32_t silentForMs() const;

 private:
  uint32_t lastHeardMs = 0;
  uint32_t askedAtMs = 0;
  bool askedSinceHeard = false;
};
