// Opening a TCP connection in short steps, so that the wait for a slow or unreachable server can be
// given up between two steps (the user quits) and is bounded.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <functional>

enum class connectOutcome {
  connected,
  refused,    // the connection failed (refused, unreachable, ...)
  timedOut,   // no answer within the limit
  abandoned,  // keepWaiting said stop
};

// keepWaiting is asked before the attempt and between steps of at most stepMs; false ends it.
// The time limit is counted in steps, like the other waits of the client, so a test's fixed clock
// cannot make it wait for ever. The socket is left in blocking mode whatever the outcome.
connectOutcome connectStepwise(int fd, const sockaddr_in& address, uint32_t limitMs, uint32_t stepMs,
                               const std::function<bool()>& keepWaiting);
