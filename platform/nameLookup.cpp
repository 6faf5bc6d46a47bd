// The desktop's name lookup: inet_pton for numeric addresses, getaddrinfo on a thread of its own
// for names, so that a slow or silent name server never holds up a frame.
#include "platform/nameLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <strings.h>

#include <atomic>
#include <string_view>
#include <thread>

namespace platform {

struct nameLookup::answer {
  std::atomic<lookupProgress> progress{lookupProgress::pending};
  std::atomic<uint32_t> address{0};
};

namespace {

bool underReservedDomain(std::string_view name) {
  while (!name.empty() && name.back() == '.') name.remove_suffix(1);
  constexpr std::string_view reserved = ".invalid";
  if (name == "invalid") return true;
  return name.size() > reserved.size() &&
         strncasecmp(name.data() + name.size() - reserved.size(), reserved.data(), reserved.size()) == 0;
}

void lookUp(const std::string& host, const std::shared_ptr<nameLookup::answer>& into) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    into->progress = lookupProgress::failed;
    return;
  }
  into->address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  into->progress = lookupProgress::found;
}

}  // namespace

nameLookup::nameLookup(const std::string& host) : shared(std::make_shared<answer>()) {
  if (host.empty() || host.find('\0') != std::string::npos || underReservedDomain(host)) {
    shared->progress = lookupProgress::failed;
    return;
  }
  in_addr numeric{};
  if (::inet_pton(AF_INET, host.c_str(), &numeric) == 1) {
    shared->address = ntohl(numeric.s_addr);
    shared->progress = lookupProgress::found;
    return;
  }
  // The thread holds the answer too, so it may outlive this object.
  std::thread([host, into = shared] { lookUp(host, into); }).detach();
}

nameLookup::~nameLookup() = default;

lookupProgress nameLookup::progress() const { return shared->progress; }

uint32_t nameLookup::address() const {
  return shared->progress == lookupProgress::found ? shared->address.load() : 0;
}

}  // namespace platform
