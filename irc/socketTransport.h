// The connection's socket as the transport of its TLS session.
#pragma once

#include "platform/tcpSocket.h"
#include "tls/tlsTransport.h"

class socketTransport : public tlsTransport {
 public:
  explicit socketTransport(platform::tcpSocket& socket) : socket(socket) {}
  platform::ioResult send(const char* bytes, size_t count) override { return socket.send(bytes, count); }
  platform::ioResult receive(char* buffer, size_t room) override { return socket.receive(buffer, room); }

 private:
  platform::tcpSocket& socket;
};
