// The stepwise TCP connect against loopback listeners: it connects, is refused, gives up when
// told, and stops at its limit when the server never completes the handshake.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "irc/stepwiseConnect.h"

namespace {

// A loopback listener with the given backlog; port 0 picks a free one.
struct listener {
  int fd = -1;
  sockaddr_in address{};

  explicit listener(int backlog, bool listens = true) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listens && ::listen(fd, backlog) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~listener() {
    if (fd >= 0) ::close(fd);
  }
};

struct attempt {
  connectOutcome outcome;
  uint32_t tookMs;
  int asked;
};

attempt connectOnce(const sockaddr_in& to, uint32_t limitMs, const std::function<bool()>& keepWaiting) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int asked = 0;
  auto start = std::chrono::steady_clock::now();
  connectOutcome outcome = connectStepwise(fd, to, limitMs, 20, [&] {
    ++asked;
    return !keepWaiting || keepWaiting();
  });
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  ::close(fd);
  return {outcome, static_cast<uint32_t>(took.count()), asked};
}

}  // namespace

TEST(stepwiseConnect, connects_or_reports_why_not_within_its_steps) {
  listener open(4);
  ASSERT_GE(open.fd, 0);
  attempt made = connectOnce(open.address, 1000, nullptr);
  EXPECT_EQ(made.outcome, connectOutcome::connected);

  listener closed(4, false);  // bound, never listening: the connection is refused at once
  ASSERT_GE(closed.fd, 0);
  made = connectOnce(closed.address, 1000, nullptr);
  EXPECT_EQ(made.outcome, connectOutcome::refused);
  EXPECT_LT(made.tookMs, 500u);

  made = connectOnce(open.address, 1000, [] { return false; });
  EXPECT_EQ(made.outcome, connectOutcome::abandoned);
  EXPECT_EQ(made.asked, 1) << "asked before anything is tried";
}

TEST(stepwiseConnect, a_server_that_never_completes_the_handshake_is_given_up_at_the_limit_or_when_told) {
  // A listener whose queue is full drops further handshakes without an answer, like a host that
  // went away: the first connection fills the queue of one.
  listener full(0);
  ASSERT_GE(full.fd, 0);
  const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(filler, reinterpret_cast<const sockaddr*>(&full.address), sizeof full.address), 0);

  attempt made = connectOnce(full.address, 300, nullptr);
  EXPECT_EQ(made.outcome, connectOutcome::timedOut);
  EXPECT_GE(made.tookMs, 250u);
  EXPECT_LT(made.tookMs, 1500u);

  int calls = 0;
  made = connectOnce(full.address, 60000, [&] { return ++calls < 5; });
  EXPECT_EQ(made.outcome, connectOutcome::abandoned);
  EXPECT_LT(made.tookMs, 500u) << "given up between two steps of 20 ms";
  ::close(filler);
}
