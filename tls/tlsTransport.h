// Where a TLS session's records travel: the project's own non-blocking socket (or, in tests, any
// byte pipe). The session never reaches the operating system itself, so a console port keeps it.
#pragma once

#include <cstddef>

#include "platform/tcpSocket.h"

class tlsTransport {
 public:
  // Both take or give what can move now: wouldBlock when nothing can, never a wait.
  virtual platform::ioResult send(const char* bytes, size_t count) = 0;
  virtual platform::ioResult receive(char* buffer, size_t room) = 0;
  virtual ~tlsTransport() = default;
};
