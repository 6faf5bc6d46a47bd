// The loopback leases: abstract local sockets named "wembo-loopback <address>".
#include "tests/support/loopbackAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

// Binds an abstract local socket named after address: the bound socket is the lease, -1 if another
// process holds it.
int takeLease(const std::string& address) {
  // The leading NUL puts the name in Linux's abstract namespace, so no file is created and the
  // kernel drops the name when the socket closes.
  const std::string name = std::string(1, '\0') + "wembo-loopback " + address;
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  std::memcpy(where.sun_path, name.data(), name.size());
  // SOCK_CLOEXEC keeps the lease out of programs this process execs.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The length counts exactly the name's bytes, because an abstract name is not NUL-terminated and
  // any extra byte would become part of it.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
  if (::bind(fd, reinterpret_cast<sockaddr*>(&where), length) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool isLoopback(const std::string& address) {
  in_addr parsed{};
  // True only for a dotted IPv4 address whose first byte is 127.
  return inet_pton(AF_INET, address.c_str(), &parsed) == 1 && (ntohl(parsed.s_addr) >> 24) == 127;
}

// Whether a listener could take address:6667 now (nothing outside the leases holds it).
bool portFree(const std::string& address) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(6667);
  inet_pton(AF_INET, address.c_str(), &where.sin_addr);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // SO_REUSEADDR lets the bind succeed while earlier connections linger in TIME_WAIT, so only a
  // socket still bound there counts as busy.
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
  ::close(fd);
  return free;
}

}  // namespace

std::string ownLoopbackAddress() {
  static std::mutex guard;
  // The generator is shared by all calls, and the mutex makes threads draw from it one at a time.
  static std::mt19937 pick{std::random_device{}()};
  std::lock_guard<std::mutex> hold(guard);
  std::uniform_int_distribution<int> second(100, 227), third(0, 255), fourth(1, 254);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string address = "127." + std::to_string(second(pick)) + "." + std::to_string(third(pick)) + "." +
                                std::to_string(fourth(pick));
    const int lease = takeLease(address);
    if (lease < 0) continue;
    // If something outside the leases holds the port, the lease is let go and another address is
    // tried.
    if (portFree(address)) return address;  // the lease stays open until the process ends
    ::close(lease);
  }
  throw std::runtime_error("no free loopback address after 1000 tries");
}

sharedLoopbackAddress::sharedLoopbackAddress(const std::string& address) {
  // A non-loopback address is never leased, so held() stays false.
  if (!isLoopback(address)) return;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(10);
  // Retries every 50 ms until the holder exits or ten minutes pass. On giving up, lease stays -1.
  while ((lease = takeLease(address)) < 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

sharedLoopbackAddress::~sharedLoopbackAddress() {
  if (lease >= 0) ::close(lease);
}
