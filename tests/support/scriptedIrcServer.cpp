// The scripted IRC server: a listening loopback socket served by one thread.
#include "tests/support/scriptedIrcServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// Steady-clock milliseconds only move forward, so differences between them measure pause and wait
// lengths even if the wall clock changes.
uint64_t steadyMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// compare clamps to the text's length, so a text shorter than the prefix fails, and an empty
// prefix matches every line.
bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

scriptedIrcServer::scriptedIrcServer(const std::string& address, uint16_t port)
    : listenAddress(address) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(port);
  // Tests never listen anywhere but on the loopback network 127.0.0.0/8.
  if (inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1 ||
      (ntohl(where.sin_addr.s_addr) >> 24) != 127) {
    // An unparsable address or one outside 127/8 returns before any socket exists. listenFd stays
    // -1, listening() is false and no thread starts.
    return;
  }
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return;
  // SO_REUSEADDR lets a fixed port be bound again while an earlier test's closed socket is still
  // in TIME_WAIT.
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // With port 0 the kernel picks the port, and getsockname reads it back so port() reports the
  // real number.
  socklen_t length = sizeof where;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(fd, 4) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) != 0) {
    ::close(fd);
    return;
  }
  listenFd = fd;
  listenPort = ntohs(where.sin_port);
  // The thread starts last, because acceptClient uses listenFd without the lock.
  worker = std::thread([this] { run(); });
}

// stopping is set under the lock because run reads it there. The join comes before the closes, so
// the thread is no longer using either descriptor when they are closed.
scriptedIrcServer::~scriptedIrcServer() {
  {
    std::lock_guard<std::mutex> hold(lock);
    stopping = true;
  }
  if (worker.joinable()) worker.join();
  if (clientFd >= 0) ::close(clientFd);
  if (listenFd >= 0) ::close(listenFd);
}

// Steps may be added from the test thread while the server thread runs them. Each builder returns
// *this so calls chain.
scriptedIrcServer& scriptedIrcServer::addStep(step s) {
  std::lock_guard<std::mutex> hold(lock);
  steps.push_back(std::move(s));
  return *this;
}

scriptedIrcServer& scriptedIrcServer::send(const std::string& bytes) {
  return addStep({step::sendBytes, bytes, 0});
}

// Pauses go only between pieces. Three pieces with gapMs 50 become send, pause 50, send, pause 50,
// send.
scriptedIrcServer& scriptedIrcServer::sendPieces(const std::vector<std::string>& pieces,
                                                 uint32_t gapMs) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) pause(gapMs);
    send(pieces[i]);
  }
  return *this;
}

scriptedIrcServer& scriptedIrcServer::pause(uint32_t ms) { return addStep({step::pauseMs, "", ms}); }

scriptedIrcServer& scriptedIrcServer::waitFor(const std::string& prefix, uint32_t timeoutMs) {
  return addStep({step::waitLine, prefix, timeoutMs});
}

scriptedIrcServer& scriptedIrcServer::closeClient() { return addStep({step::closeConnection, "", 0}); }

scriptedIrcServer& scriptedIrcServer::resetClient() { return addStep({step::resetConnection, "", 0}); }

scriptedIrcServer& scriptedIrcServer::silenceClient() { return addStep({step::silence, "", 0}); }

scriptedIrcServer& scriptedIrcServer::stopReading() { return addStep({step::deafness, "", 0}); }

// For each received line, every matching reply is appended in the order added and all are sent in
// one write. A once reply fires for the first matching line only, across connections, since used
// is never cleared.
void scriptedIrcServer::reply(const std::string& prefix, const std::string& bytes, bool once) {
  std::lock_guard<std::mutex> hold(lock);
  replies.push_back({prefix, bytes, once});
}

// The welcome ends with the names list for channel, with root and nick as operators.
std::string scriptedIrcServer::gatewayWelcome(const std::string& nick, const std::string& channel) {
  const std::string host = ":localhost ";
  return host + "NOTICE * :BitlBee-IRCd initialized, please go on\r\n" +
         host + "001 " + nick + " :Welcome to the BitlBee gateway, " + nick + "\r\n" +
         host + "002 " + nick + " :Host localhost is running BitlBee 3.6-1.3.\r\n" +
         host + "003 " + nick + " :BitlBee <http://www.bitlbee.org/>\r\n" +
         host + "004 " + nick + " localhost 3.6-1.3 abiswRo ntC\r\n" +
         host + "375 " + nick + " :- localhost Message Of The Day - \r\n" +
         host + "376 " + nick + " :End of MOTD\r\n" +
         ":" + nick + "!" + nick + "@localhost MODE " + nick + " :+s\r\n" +
         ":" + nick + "!" + nick + "@localhost JOIN :" + channel + "\r\n" +
         host + "332 " + nick + " " + channel + " :Welcome to the control channel.\r\n" +
         host + "353 " + nick + " = " + channel + " :@root @" + nick + " \r\n" +
         host + "366 " + nick + " " + channel + " :End of /NAMES list\r\n";
}

// root and nick come first with H@, then each member with H, then the 315 end line. An empty
// members list gives three lines.
std::string scriptedIrcServer::gatewayWho(const std::string& nick, const std::string& channel,
                                          const std::vector<std::string>& members) {
  const std::string host = ":localhost ";
  std::string who = host + "352 " + nick + " " + channel + " root localhost localhost root H@ :0 User manager\r\n" +
                    host + "352 " + nick + " " + channel + " " + nick + " localhost localhost " + nick +
                    " H@ :0 " + nick + "\r\n";
  for (const std::string& member : members) {
    who += host + "352 " + nick + " " + channel + " " + member + " im.example localhost " + member + " H :0 " +
           member + "\r\n";
  }
  return who + host + "315 " + nick + " " + channel + " :End of /WHO list\r\n";
}

// The WHO reply matches only WHO lines for this channel, and the PING reply matches only that
// exact token.
void scriptedIrcServer::actAsGateway(const std::string& nick, const std::string& channel) {
  reply("USER ", gatewayWelcome(nick, channel));
  reply("WHO " + channel, gatewayWho(nick, channel));
  reply("PING LAG123123123", ":localhost PONG localhost :LAG123123123\r\n");
}

std::vector<std::string> scriptedIrcServer::lines() const {
  std::lock_guard<std::mutex> hold(lock);
  return receivedLines;
}

std::string scriptedIrcServer::bytes() const {
  std::lock_guard<std::mutex> hold(lock);
  return received;
}

size_t scriptedIrcServer::sentByteCount() const {
  std::lock_guard<std::mutex> hold(lock);
  return sentBytes;
}

std::vector<std::string> scriptedIrcServer::chunks() const {
  std::lock_guard<std::mutex> hold(lock);
  return receivedChunks;
}

int scriptedIrcServer::connections() const {
  std::lock_guard<std::mutex> hold(lock);
  return connectionCount;
}

int scriptedIrcServer::scriptFailures() const {
  std::lock_guard<std::mutex> hold(lock);
  return failures;
}

bool scriptedIrcServer::waitUntil(uint32_t timeoutMs, const std::function<bool()>& condition) const {
  std::unique_lock<std::mutex> hold(lock);
  // The predicate is rechecked under the lock on each notify, so conditions read the shared fields
  // directly. The result is false if time runs out first.
  return changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), condition);
}

bool scriptedIrcServer::waitForLine(const std::string& prefix, uint32_t timeoutMs) const {
  return waitUntil(timeoutMs, [&] {
    for (const std::string& line : receivedLines) {
      if (startsWith(line, prefix)) return true;
    }
    return false;
  });
}

bool scriptedIrcServer::waitForConnection(uint32_t timeoutMs) const {
  return waitUntil(timeoutMs, [&] { return connectionCount > 0; });
}

bool scriptedIrcServer::waitForScript(uint32_t timeoutMs) const {
  return waitUntil(timeoutMs, [&] { return steps.empty(); });
}

bool scriptedIrcServer::waitForClientGone(uint32_t timeoutMs) const {
  // connectionCount > 0 keeps this false before any client has connected, when clientFd is also
  // -1.
  return waitUntil(timeoutMs, [&] { return connectionCount > 0 && clientFd < 0; });
}

// Without a client the loop polls for one in 10 ms slices. With a client it runs the due steps and
// then reads for up to 5 ms. These short polls are how it notices stopping.
void scriptedIrcServer::run() {
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(lock);
      if (stopping) return;
    }
    if (clientFd < 0) {
      acceptClient();
      continue;
    }
    runSteps();
    // A step may just have closed the client, so clientFd is checked again.
    if (clientFd >= 0) readClient();
  }
}

// Each new connection starts with replies and reading on and an empty line buffer. Steps,
// waitCursor, recorded data and once flags carry over from earlier clients.
void scriptedIrcServer::acceptClient() {
  pollfd watched{listenFd, POLLIN, 0};
  if (::poll(&watched, 1, 10) <= 0) return;
  int fd = ::accept(listenFd, nullptr, nullptr);
  if (fd < 0) return;
  std::lock_guard<std::mutex> hold(lock);
  clientFd = fd;
  silent = false;
  deaf = false;
  ++connectionCount;
  partialLine.clear();
  changed.notify_all();
}

// send may take fewer bytes than asked, hence the loop. MSG_NOSIGNAL turns a write to a closed
// peer into an error return, which ends the write quietly. sentBytes counts only what send
// accepted.
void scriptedIrcServer::writeAll(const std::string& bytes) {
  size_t sent = 0;
  while (clientFd >= 0 && sent < bytes.size()) {
    ssize_t n = ::send(clientFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
    std::lock_guard<std::mutex> hold(lock);
    sentBytes += static_cast<size_t>(n);
  }
}

void scriptedIrcServer::dropClient(bool reset) {
  // clientFd becomes -1 under the lock and with a notify, so waitForClientGone sees the change at
  // once.
  std::lock_guard<std::mutex> hold(lock);
  if (reset) {
    // A zero linger time makes close send a reset rather than the orderly end of the stream.
    linger abort{1, 0};
    ::setsockopt(clientFd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }
  ::close(clientFd);
  clientFd = -1;
  changed.notify_all();
}

// Runs every step that is due now; stops at a pause or a wait that has not ended yet.
void scriptedIrcServer::runSteps() {
  for (;;) {
    // The lock is taken anew on each pass and released around writeAll and dropClient, which take
    // it themselves.
    std::unique_lock<std::mutex> hold(lock);
    // With no client or a silenced one, the script stays put until a new client arrives, since
    // acceptClient clears silent.
    if (steps.empty() || clientFd < 0 || silent) return;
    step& current = steps.front();
    // A step's clock starts when it first reaches the front. A 200 ms pause entered at t=1000 ends
    // on the first pass at t≥1200.
    if (!stepStarted) {
      stepStarted = true;
      stepStartMs = steadyMs();
    }
    bool done = true;
    switch (current.what) {
      case step::sendBytes: {
        // The bytes are copied out so nothing in the deque is used while the lock is released for
        // the write.
        std::string bytes = current.text;
        hold.unlock();
        writeAll(bytes);
        hold.lock();
        break;
      }
      case step::pauseMs:
        done = steadyMs() - stepStartMs >= current.ms;
        break;
      case step::waitLine: {
        done = false;
        // waitCursor keeps waits from reusing a line. With lines NICK a, USER b and two waits for
        // NICK, the first uses index 0 and the second needs a later NICK line. On timeout the step
        // ends anyway, counted in failures, and the cursor stays.
        for (size_t i = waitCursor; i < receivedLines.size() && !done; ++i) {
          if (startsWith(receivedLines[i], current.text)) {
            waitCursor = i + 1;
            done = true;
          }
        }
        if (!done && steadyMs() - stepStartMs >= current.ms) {
          ++failures;
          done = true;
        }
        break;
      }
      case step::closeConnection:
      case step::resetConnection: {
        const bool reset = current.what == step::resetConnection;
        hold.unlock();
        dropClient(reset);
        hold.lock();
        break;
      }
      // silence makes the next pass return at the check above, so later steps wait for the next
      // client.
      case step::silence:
        silent = true;
        break;
      case step::deafness:
        silent = true;
        deaf = true;
        break;
    }
    // An unfinished pause or wait goes back to run, so the client is read before the step is
    // checked again.
    if (!done) return;
    // Popping and notifying is what lets waitForScript see an empty deque.
    steps.pop_front();
    stepStarted = false;
    changed.notify_all();
  }
}

void scriptedIrcServer::readClient() {
  bool notReading = false;
  {
    std::lock_guard<std::mutex> hold(lock);
    notReading = deaf;
  }
  // deaf is read under the lock first, because the socket work below runs without it.
  if (notReading) {
    // Nothing is read; the thread waits a little all the same instead of spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return;
  }
  pollfd watched{clientFd, POLLIN, 0};
  if (::poll(&watched, 1, 5) <= 0) return;
  char buffer[4096];
  ssize_t n = ::recv(clientFd, buffer, sizeof buffer, 0);
  // recv returning 0 (orderly close) or an error drops the client, so run accepts the next one.
  if (n <= 0) {
    dropClient();
    return;
  }
  std::string answer;
  {
    std::lock_guard<std::mutex> hold(lock);
    received.append(buffer, static_cast<size_t>(n));
    receivedChunks.emplace_back(buffer, static_cast<size_t>(n));
    // Lines split on LF only, and a trailing CR is removed, so "PING x\r\n" is recorded as "PING
    // x". Bytes after the last LF wait in partialLine for the next read.
    for (ssize_t i = 0; i < n; ++i) {
      char c = buffer[i];
      if (c != '\n') {
        partialLine.push_back(c);
        continue;
      }
      if (!partialLine.empty() && partialLine.back() == '\r') partialLine.pop_back();
      receivedLines.push_back(partialLine);
      for (standingReply& r : replies) {
        // A silenced client's lines are still recorded but trigger no replies.
        if (silent) break;
        if ((r.once && r.used) || !startsWith(partialLine, r.prefix)) continue;
        r.used = true;
        answer += r.bytes;
      }
      partialLine.clear();
    }
    changed.notify_all();
  }
  // Replies are gathered under the lock and written after it is released, since writeAll takes it.
  writeAll(answer);
}

fullListener::fullListener(const std::string& address, uint16_t port) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &where.sin_addr);
  fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // The filler's connection is never accepted, so it stays in the listen queue of length 0. If
  // bind or listen fails, filler stays -1.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(fd, 0) != 0) return;
  filler = ::socket(AF_INET, SOCK_STREAM, 0);
  ::connect(filler, reinterpret_cast<sockaddr*>(&where), sizeof where);
}

fullListener::~fullListener() {
  if (filler >= 0) ::close(filler);
  if (fd >= 0) ::close(fd);
}
