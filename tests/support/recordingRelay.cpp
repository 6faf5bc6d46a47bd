// The recording relay: one connection at a time, both directions passed on as they come.
#include "tests/support/recordingRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Binds to port 0 on loopback so the kernel picks a free port, which getsockname reads back into
// at. On any failure listenFd is -1, port() returns 0 and no worker thread starts.
recordingRelay::recordingRelay(uint16_t targetPort) : targetPort(targetPort) {
  listenFd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  if (bind(listenFd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(listenFd, 4) != 0 ||
      getsockname(listenFd, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
    close(listenFd);
    listenFd = -1;
    return;
  }
  listenPort = ntohs(at.sin_port);
  // The thread starts only after listenPort is set, so port() already holds the real number when a
  // test connects.
  worker = std::thread([this] { run(); });
}

// The worker checks stopping within one 20 ms poll, in run or in relay, so join returns soon
// after.
recordingRelay::~recordingRelay() {
  stopping = true;
  if (worker.joinable()) worker.join();
  if (listenFd >= 0) close(listenFd);
}

std::string recordingRelay::clientBytes() const {
  std::lock_guard<std::mutex> guard(lock);
  return recorded;
}

// Connections are served one after another: relay returns only when its connection ends, and a
// second client waits in the listen backlog of 4.
void recordingRelay::run() {
  while (!stopping) {
    pollfd waiting{listenFd, POLLIN, 0};
    if (poll(&waiting, 1, 20) <= 0) continue;
    const int client = accept(listenFd, nullptr, nullptr);
    if (client >= 0) relay(client);
  }
}

void recordingRelay::relay(int client) {
  const int target = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(targetPort);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(target, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(target);
    close(client);
    return;
  }
  // Each pass moves at most 16384 bytes per direction. Only client-to-target bytes are recorded,
  // under the lock, because clientBytes reads from another thread. A read of 0 or an error, or a
  // short write, ends the connection and both sockets are closed.
  char buffer[16384];
  while (!stopping) {
    pollfd ends[2] = {{client, POLLIN, 0}, {target, POLLIN, 0}};
    if (poll(ends, 2, 20) <= 0) continue;
    if (ends[0].revents != 0) {
      const ssize_t got = read(client, buffer, sizeof buffer);
      if (got <= 0) break;
      {
        std::lock_guard<std::mutex> guard(lock);
        recorded.append(buffer, static_cast<size_t>(got));
      }
      if (write(target, buffer, static_cast<size_t>(got)) != got) break;
    }
    if (ends[1].revents != 0) {
      const ssize_t got = read(target, buffer, sizeof buffer);
      if (got <= 0) break;
      if (write(client, buffer, static_cast<size_t>(got)) != got) break;
    }
  }
  close(target);
  close(client);
}
