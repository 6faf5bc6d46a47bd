// The IRC connection: resolve, connect, register, join, send, and the non-blocking read.
#include "irc/ircClient.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "irc/ircListener.h"
#include "irc/stepwiseConnect.h"
#include "platform/frameProbe.h"
#include "platform/frameWake.h"
#include "platform/kernel.h"

namespace {

// One process-wide read buffer: only one client exists at a time.
constexpr size_t receiveBufferSize = 999;
char receiveBuffer[receiveBufferSize];

constexpr uint32_t waitStepMs = 100;
// Short steps while connecting, so that a quit is noticed at once.
constexpr uint32_t connectStepMs = 50;

void delayOneStep() { sceKernelDelayThread(waitStepMs * 1000); }

// A nick, channel or target is one word: a carriage return, line feed or NUL in it is dropped,
// so no outside text can end the line early and start a line of its own.
std::string wireWord(std::string_view word) {
  std::string out;
  for (char c : word) {
    if (c != '\r' && c != '\n' && c != '\0') out.push_back(c);
  }
  return out;
}

// In a message text such a byte becomes a blank, so the words it separated stay apart.
std::string wireText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return out;
}

// IPv4 only. Names under the reserved "invalid" domain never resolve (RFC 6761), so they are
// refused here without asking any name server.
bool resolveIpv4(const std::string& name, in_addr& address) {
  std::string_view lower = name;
  while (!lower.empty() && lower.back() == '.') lower.remove_suffix(1);
  constexpr std::string_view reserved = ".invalid";
  if (lower == "invalid" ||
      (lower.size() > reserved.size() &&
       strncasecmp(lower.data() + lower.size() - reserved.size(), reserved.data(),
                   reserved.size()) == 0)) {
    return false;
  }
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

}  // namespace

ircClient::ircClient(const std::string& server, int32_t port, const std::string& channel,
                     const std::string& nick, ircListener* listener)
    : serverName(server),
      serverPort(port),
      reportTo(listener),
      parser(channel, nick, listener, [this](const std::string& bytes) { return sendLine(bytes); }) {
}

ircClient::~ircClient() {
  // Nothing is sent, but a socket the owner did not quit is not leaked.
  closeSocket();
}

void ircClient::report(serverEvent kind, const std::string& text) { reportTo->serverCallback(kind, text); }

void ircClient::closeSocket() {
  if (socketOpen) {
    platform::unwatchReadable(socketFd);
    ::close(socketFd);
  }
  socketOpen = false;
  socketFd = 0;
}

bool ircClient::openConnection() {
  parser.setState(ircConnectionState::connecting);
  report(serverEvent::progress, "Resolving");
  in_addr resolved{};
  if (!resolveIpv4(serverName, resolved)) {
    report(serverEvent::error, "Failed to resolve");
    return false;
  }
  report(serverEvent::progress, "Resolved, Connecting");

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(serverPort));
  address.sin_addr = resolved;

  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd == -1) {
    report(serverEvent::error, "Socket Creation Error");
    return false;
  }
  switch (connectStepwise(fd, address, connectLimitMs, connectStepMs, [this] { return !stopped(); })) {
    case connectOutcome::connected:
      break;
    case connectOutcome::abandoned:
      ::close(fd);
      return false;
    case connectOutcome::refused:
    case connectOutcome::timedOut:
      ::close(fd);
      report(serverEvent::error, "Connect error");
      return false;
  }
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  socketFd = fd;
  // What the gateway sends ends the main loop's idle wait.
  platform::watchReadable(fd);
  socketOpen = true;
  closeReported = false;
  parser.setState(ircConnectionState::identifying);
  report(serverEvent::progress, "Connected, Identifying");
  return true;
}

// Reads everything that has arrived, every 100 ms, until the state is reached; gives up when the
// connection closes or the server has been silent for the limit. A long answer (the member list
// of a big roster) takes as long as the server takes to send it. Silence is counted in steps, so
// a test's fixed clock cannot make it wait for ever.
bool ircClient::waitForState(ircConnectionState wanted, const char* timeoutText) {
  const auto reached = [this, wanted] { return state() == wanted || state() == ircConnectionState::joined; };
  uint32_t silentMs = 0;
  for (;;) {
    const bool heard = readWhatIsThere(reached);
    if (reached()) return true;
    if (!socketOpen) return false;  // "Connection closed" has been reported by the read
    if (stopped()) return false;
    if (heard) {
      silentMs = 0;
      continue;
    }
    if (silentMs >= waitLimitMs) {
      report(serverEvent::error, timeoutText);
      closeSocket();
      return false;
    }
    delayOneStep();
    silentMs += waitStepMs;
  }
}

bool ircClient::connectAndJoin() {
  if (!openConnection()) return false;
  std::string nick = wireWord(parser.nick());
  sendLine("NICK " + nick + "\r\nUSER " + nick + " UNKN SERVERADDR :" + nick + "\r\n");
  if (!waitForState(ircConnectionState::registered, "No welcome from the server")) return false;
  sendLine("JOIN " + wireWord(parser.channel()) + "\r\n");
  return waitForState(ircConnectionState::joined, "Channel list did not arrive");
}

bool ircClient::sendLine(const std::string& bytes) {
  if (!socketOpen) {
    report(serverEvent::error, "Error sending data");
    return false;
  }
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL: a peer that has gone away yields an error here, not SIGPIPE.
    ssize_t n = ::send(socketFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      report(serverEvent::error, "Error sending data");
      // The peer is gone (reset, broken pipe): nothing more can go out or come in.
      closeSocket();
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool ircClient::sendPing() {
  if (!sendLine("PING LAG123123123\r\n")) return false;
  watch.keepAliveSent();
  return true;
}

bool ircClient::sendPrivmsg(const std::string& target, const std::string& text) {
  return sendLine("PRIVMSG " + wireWord(target) + " :" + wireText(text) + "\r\n");
}

bool ircClient::setAway(const std::string& text) { return sendLine("AWAY :" + wireText(text) + "\r\n"); }

bool ircClient::clearAway() { return sendLine("AWAY\r\n"); }

bool ircClient::sendWhois(const std::string& nick) { return sendLine("WHOIS " + wireWord(nick) + "\r\n"); }

void ircClient::quit() {
  // After the server closed the connection there is nobody to say goodbye to.
  if (socketOpen) sendLine("QUIT :bai\r\n");
  closeSocket();
  parser.setState(ircConnectionState::closed);
}

void ircClient::poll() { readOnce(); }

bool ircClient::readWhatIsThere(const std::function<bool()>& done) {
  size_t total = 0;
  while (total < mostReadAtOnce) {
    const size_t n = readOnce();
    if (n == 0) break;
    total += n;
    if (done && done()) break;
  }
  return total > 0;
}

size_t ircClient::readOnce() {
  if (!socketOpen) return 0;
  pollfd watched{socketFd, POLLIN, 0};
  int ready = ::poll(&watched, 1, 0);
  if (ready < 0) {
    if (errno != EINTR) report(serverEvent::error, "poll() Error");
    return 0;
  }
  if (ready == 0) return 0;
  ssize_t n = ::recv(socketFd, receiveBuffer, receiveBufferSize, 0);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    report(serverEvent::error, "recv() Error");
    n = 0;  // a reset connection is finished: close it below
  }
  if (n > 0) watch.arrived();
  platform::frameBusy();
  if (n == 0) {
    closeSocket();
    if (!closeReported) {
      closeReported = true;
      report(serverEvent::error, "Connection closed");
    }
    return 0;
  }
  platform::socketBytesRead(static_cast<size_t>(n));
  cutter.feed(std::string_view(receiveBuffer, static_cast<size_t>(n)),
              [this](const std::string& line) { processLine(line); });
  return static_cast<size_t>(n);
}

void ircClient::processLine(const std::string& line) { parser.processLine(line); }
