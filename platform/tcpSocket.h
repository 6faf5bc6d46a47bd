// A TCP connection that never blocks its caller: the connect is started and then checked, sends
// take what the system takes now, receives return what has arrived. The console port implements
// the same operations with its own socket calls.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Brings the network up before the first connect (a console joins its access point first); true
// when connections can be made. On the desktop the network is always up.
bool networkUp();

enum class connectProgress {
  pending,    // the connect has not finished yet
  connected,  // the connection is open
  failed,     // refused, unreachable, or no socket could be made
};

enum class ioStatus {
  done,        // count bytes moved (at least one)
  wouldBlock,  // nothing can move now; try again later
  closed,      // the peer ended the connection (receive only)
  failed,      // the connection is broken (reset, broken pipe ...)
};

struct ioResult {
  ioStatus status = ioStatus::wouldBlock;
  size_t count = 0;
};

class tcpSocket {
 public:
  tcpSocket() = default;
  // Closes the connection when one is open.
  ~tcpSocket();
  tcpSocket(const tcpSocket&) = delete;
  tcpSocket& operator=(const tcpSocket&) = delete;

  // Starts connecting to an IPv4 address (host byte order) and port; see progress().
  void startConnect(uint32_t ipv4, uint16_t port);
  // Checks the connect started last, without waiting.
  connectProgress progress();

  ioResult send(const char* bytes, size_t count);
  ioResult receive(char* buffer, size_t room);

  // Bytes arriving on an open connection end the frame's idle wait (platform/frameWake.h).
  bool isOpen() const { return handle >= 0; }
  void close();

 private:
  int handle = -1;
  connectProgress state = connectProgress::failed;
};

}  // namespace platform
