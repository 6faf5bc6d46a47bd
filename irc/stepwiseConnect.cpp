// A TCP connect that waits in steps.
#include "irc/stepwiseConnect.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/trace.h"

namespace {

// Puts back the flags read before the switch to non-blocking; whether fcntl succeeds here is not
// checked.
void setBlocking(int fd, int flags) { ::fcntl(fd, F_SETFL, flags); }

// Time is counted in steps, not read from a clock: with limitMs 1000 and stepMs 250 there are at
// most four polls, and the fifth pass returns timedOut. A poll that ends early, for example on
// EINTR, still counts as a whole step. keepWaiting is asked before the limit, so a stop wins even
// at the end.
connectOutcome waitForConnect(int fd, uint32_t limitMs, uint32_t stepMs, const std::function<bool()>& keepWaiting) {
  for (uint32_t waitedMs = 0;; waitedMs += stepMs) {
    if (keepWaiting && !keepWaiting()) return connectOutcome::abandoned;
    if (waitedMs >= limitMs) return connectOutcome::timedOut;
    platform::flushTrace();
    pollfd watched{fd, POLLOUT, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(stepMs));
    if (ready < 0 && errno != EINTR) return connectOutcome::refused;
    if (ready <= 0) continue;
    int error = 0;
    socklen_t length = sizeof error;
    // Being writable does not mean the connect worked; SO_ERROR holds its result.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return connectOutcome::refused;
    return connectOutcome::connected;
  }
}

}  // namespace

connectOutcome connectStepwise(int fd, const sockaddr_in& address, uint32_t limitMs, uint32_t stepMs,
                               const std::function<bool()>& keepWaiting) {
  // This is asked before the flags change, so an abandoned attempt leaves the socket untouched.
  if (keepWaiting && !keepWaiting()) return connectOutcome::abandoned;
  const int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return connectOutcome::refused;
  connectOutcome outcome = connectOutcome::connected;
  // A non-blocking connect usually answers EINPROGRESS. EINTR also leaves the attempt going on, so
  // both of them wait.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    outcome = errno == EINPROGRESS || errno == EINTR ? waitForConnect(fd, limitMs, stepMs, keepWaiting)
                                                     : connectOutcome::refused;
  }
  // Every outcome after the switch passes here, so the socket leaves in its old mode.
  setBlocking(fd, flags);
  return outcome;
}
