// The desktop's non-blocking TCP connection over BSD sockets.
#include "platform/tcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/frameWake.h"

namespace platform {

// Always true on this build: there is nothing to bring up before a connect.
bool networkUp() { return true; }

tcpSocket::~tcpSocket() { close(); }

// Safe to call twice or on a socket never opened: a handle of -1 returns at once. The state
// becomes failed, so a later progress() reports failed rather than a stale connected.
void tcpSocket::close() {
  if (handle < 0) return;
  // Unwatched before ::close, while the number still names this socket.
  unwatchReadable(handle);
  ::close(handle);
  handle = -1;
  state = connectProgress::failed;
}

// Any earlier connection is closed first. When no socket can be made, handle stays -1 and
// progress() answers failed.
void tcpSocket::startConnect(uint32_t ipv4, uint16_t port) {
  close();
  handle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (handle < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(ipv4);
  state = connectProgress::pending;
  // A non-blocking connect nearly always returns -1 with EINPROGRESS and stays pending. EINTR is
  // kept pending too, since the connect goes on. Any other error closes the socket.
  if (::connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    state = connectProgress::connected;
  } else if (errno != EINPROGRESS && errno != EINTR) {
    close();
    return;
  }
  // Small lines are typed one at a time: each goes out at once.
  int one = 1;
  ::setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // Watched while still pending too, so the first bytes to arrive wake the frame.
  watchReadable(handle);
}

// A connect in progress is finished once the socket is writable. SO_ERROR then tells how it ended:
// for example, ECONNREFUSED closes the socket and answers failed.
connectProgress tcpSocket::progress() {
  if (handle < 0) return connectProgress::failed;
  if (state != connectProgress::pending) return state;
  pollfd watched{handle, POLLOUT, 0};
  const int ready = ::poll(&watched, 1, 0);
  if (ready < 0 && errno != EINTR) {
    close();
    return connectProgress::failed;
  }
  // Zero ready, or a poll cut by EINTR, means not yet.
  if (ready <= 0) return connectProgress::pending;
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
    close();
    return connectProgress::failed;
  }
  state = connectProgress::connected;
  return state;
}

// The count returned may be less than count; the caller sends the rest later.
ioResult tcpSocket::send(const char* bytes, size_t count) {
  if (handle < 0) return {ioStatus::failed, 0};
  for (;;) {
    // MSG_NOSIGNAL: a peer that has gone away yields an error here, not SIGPIPE.
    const ssize_t n = ::send(handle, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) return {ioStatus::done, static_cast<size_t>(n)};
    if (n < 0 && errno == EINTR) continue;
    // ENOTCONN counts as wouldBlock, as happens when sending before the connect has finished.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN)) return {ioStatus::wouldBlock, 0};
    return {ioStatus::failed, 0};
  }
}

ioResult tcpSocket::receive(char* buffer, size_t room) {
  if (handle < 0) return {ioStatus::failed, 0};
  for (;;) {
    const ssize_t n = ::recv(handle, buffer, room, MSG_DONTWAIT);
    if (n > 0) return {ioStatus::done, static_cast<size_t>(n)};
    // recv returning 0 is the peer's orderly shutdown, reported as closed and not as failed.
    if (n == 0) return {ioStatus::closed, 0};
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN) return {ioStatus::wouldBlock, 0};
    return {ioStatus::failed, 0};
  }
}

}  // namespace platform
