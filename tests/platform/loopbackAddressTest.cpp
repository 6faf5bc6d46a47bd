// The tests' loopback leases: what lets several test programs, of one build tree or of several,
// listen on fixed ports at once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopbackAddress.h"

namespace {

// Listens on address:6667; the descriptor, or -1.
int listenOn6667(const std::string& address) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(6667);
  if (inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(fd, 1) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TEST(loopbackAddress, every_address_handed_out_is_a_new_loopback_one_free_on_the_gateway_port) {
  std::set<std::string> seen;
  std::vector<int> listeners;
  for (int i = 0; i < 50; ++i) {
    const std::string address = ownLoopbackAddress();
    EXPECT_EQ(address.rfind("127.", 0), 0u) << address;
    EXPECT_TRUE(seen.insert(address).second) << address << " was handed out twice";
    const int fd = listenOn6667(address);
    EXPECT_GE(fd, 0) << address;
    listeners.push_back(fd);
  }
  for (int fd : listeners) ::close(fd);
}

TEST(loopbackAddress, a_shared_address_is_held_by_one_process_at_a_time) {
  const std::string address = "127.0.99.1";
  // The other process starts first, so that it does not inherit this one's lease; it asks for the
  // address once this one holds it.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    close(go[1]);
    char byte = 0;
    if (read(go[0], &byte, 1) != 1) _exit(2);
    const sharedLoopbackAddress waiting{address};
    _exit(waiting.held() ? 0 : 1);
  }
  close(go[0]);
  auto holder = std::make_unique<sharedLoopbackAddress>(address);
  ASSERT_TRUE(holder->held());
  ASSERT_EQ(write(go[1], "x", 1), 1);
  close(go[1]);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = 0;
  EXPECT_EQ(waitpid(other, &status, WNOHANG), 0) << "the other process waits while this one holds the address";
  holder.reset();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  pid_t ended = 0;
  while ((ended = waitpid(other, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    ::kill(other, SIGKILL);
    waitpid(other, &status, 0);
  }
  ASSERT_EQ(ended, other) << "the other process takes the address once it is let go";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
