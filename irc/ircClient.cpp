// The IRC connection as a state machine: lookup, connect, registration, join; the bounded
// outgoing queue and the budgeted read.
#include "irc/ircClient.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>

#include "irc/ircListener.h"
#include "platform/clock.h"
#include "platform/frameProbe.h"
#include "platform/frameWake.h"
#include "tls/trustVerdict.h"

namespace {

// One process-wide read buffer: only one client exists at a time.
constexpr size_t receiveBufferSize = 16 * 1024;
char receiveBuffer[receiveBufferSize];

// While a lookup or a connect is pending, the frame checks again this soon (neither wakes an
// idle wait by itself).
constexpr uint32_t pendingCheckMs = 20;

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

// The read budget's time is the machine's, not the program clock a test may hold still.
uint64_t steadyMicros() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

ircClient::ircClient(const std::string& server, int32_t port, const std::string& channel,
                     const std::string& nick, ircListener* listener, tlsSettings security)
    : serverName(server),
      serverPort(port),
      reportTo(listener),
      security(std::move(security)),
      parser(channel, nick, listener, [this](const std::string& bytes) { return sendLine(bytes); }) {
}

ircClient::~ircClient() { closeConnection(); }

void ircClient::report(serverEvent kind, const std::string& text) { reportTo->serverCallback(kind, text); }

void ircClient::start() {
  closeConnection();
  closeReported = false;
  question.reset();
  outgoing.clear();
  parser.setState(ircConnectionState::connecting);
  phase = step::lookingUp;
  stepStartMs = platform::nowMs();
  report(serverEvent::progress, "Resolving");
  if (!platform::networkUp()) {
    fail("The network is not available");
    return;
  }
  lookup = std::make_unique<platform::nameLookup>(serverName);
  advance();
}

void ircClient::fail(const std::string& text) {
  closeConnection();
  report(serverEvent::error, text);
}

void ircClient::closeConnection() {
  if (tls) tls->close();
  tls.reset();
  secured = false;
  socket.close();
  lookup.reset();
  outgoing.clear();
  phase = step::closed;
}

void ircClient::advance() {
  const uint32_t now = platform::nowMs();
  if (phase == step::lookingUp) {
    const platform::lookupProgress found = lookup->progress();
    if (found == platform::lookupProgress::failed) {
      fail("Failed to resolve");
      return;
    }
    if (found == platform::lookupProgress::pending) {
      if (now - stepStartMs >= connectLimitMs) {
        fail("Connect error");
        return;
      }
      platform::wakeBy(now + pendingCheckMs);
      return;
    }
    report(serverEvent::progress, "Resolved, Connecting");
    socket.startConnect(lookup->address(), static_cast<uint16_t>(serverPort));
    lookup.reset();
    if (!socket.isOpen()) {
      fail("Socket Creation Error");
      return;
    }
    phase = step::connecting;
  }
  if (phase == step::connecting) {
    switch (socket.progress()) {
      case platform::connectProgress::failed:
        fail("Connect error");
        return;
      case platform::connectProgress::pending:
        if (now - stepStartMs >= connectLimitMs) {
          fail("Connect error");
          return;
        }
        platform::wakeBy(now + pendingCheckMs);
        return;
      case platform::connectProgress::connected:
        connected();
        break;
    }
  }
  if (phase == step::handshaking) advanceHandshake();
  // The welcome moves the state on to registered; the gateway may join the channel for us in the
  // same read, and the join is asked for all the same.
  if (phase == step::waitingForWelcome &&
      (state() == ircConnectionState::registered || state() == ircConnectionState::joined)) {
    sendLine("JOIN " + wireWord(parser.channel()) + "\r\n");
    phase = step::waitingForChannel;
  }
  if (phase == step::waitingForChannel && state() == ircConnectionState::joined) {
    phase = step::joined;
    watch.started();
  }
}

void ircClient::connected() {
  if (security.security == linkSecurity::plain) {
    registerNick();
    return;
  }
  phase = step::handshaking;
  stepStartMs = platform::nowMs();
  report(serverEvent::progress, "Connected, Securing");
  tls = std::make_unique<tlsSession>(transport);
  // The text is copied: failing closes the session that holds it.
  if (!tls->start(serverName, security.rootFiles)) fail(std::string(tls->failureText()));
}

// The handshake runs as far as the records that arrived allow; the login goes on only with a
// certificate that verifies or is the one the user trusted. Nothing of the login is sent before.
void ircClient::advanceHandshake() {
  const uint32_t now = platform::nowMs();
  switch (tls->handshake()) {
    case handshakeProgress::failed:
      fail(std::string(tls->failureText()));
      return;
    case handshakeProgress::pending:
      if (now - stepStartMs >= waitLimitMs) {
        fail("No TLS handshake from the server");
        return;
      }
      // The server's records wake the frame; a step cut by its budget goes on in the next frame.
      platform::wakeBy(now + pendingCheckMs);
      return;
    case handshakeProgress::done:
      break;
  }
  handshakeTookMs = now - stepStartMs;
  const peerCertificate& peer = tls->peer();
  const trustVerdict verdict = decideTrust(peer.verifyFlags, peer.fingerprint, security.trustedFingerprint);
  if (!acceptsLogin(verdict)) {
    question = certificateQuestion{peer.fingerprint, verifyFailureText(peer.verifyFlags), verdict == trustVerdict::changed};
    fail(verdict == trustVerdict::changed ? "The gateway's certificate has changed" : "The gateway's certificate is not trusted");
    return;
  }
  secured = true;
  report(serverEvent::progress, verdict == trustVerdict::verified ? "Secured (verified certificate)"
                                                                  : "Secured (certificate trusted by the user)");
  registerNick();
}

void ircClient::registerNick() {
  parser.setState(ircConnectionState::identifying);
  phase = step::waitingForWelcome;
  stepStartMs = platform::nowMs();
  lastHeardMs = stepStartMs;
  report(serverEvent::progress, "Connected, Identifying");
  const std::string nick = wireWord(parser.nick());
  sendLine("NICK " + nick + "\r\nUSER " + nick + " UNKN SERVERADDR :" + nick + "\r\n");
}

// The welcome is a few lines: it must come within the limit of the connect, however the server
// trickles. The channel's member list of a big roster takes as long as the server takes to send
// it: only silence counts against it.
void ircClient::checkSilence() {
  if (phase != step::waitingForWelcome && phase != step::waitingForChannel) return;
  const uint32_t since = phase == step::waitingForWelcome ? stepStartMs : lastHeardMs;
  if (platform::nowMs() - since >= waitLimitMs) {
    fail(phase == step::waitingForWelcome ? "No welcome from the server" : "Channel list did not arrive");
    return;
  }
  platform::wakeBy(since + waitLimitMs);
}

bool ircClient::poll() {
  if (phase == step::closed) return false;
  advance();
  flushOutgoing();
  const bool heard = readArrived();
  if (phase == step::closed) return heard;
  // A line read may have moved the state on (the welcome, the end of the channel list).
  advance();
  if (phase == step::closed) return heard;
  checkSilence();
  if (phase == step::joined) {
    if (watch.keepAliveDue()) sendPing();
    platform::wakeBy(watch.nextCheckAt());
  }
  flushOutgoing();
  if (phase == step::closed) return heard;
  if (outgoing.stalled()) {
    fail("The server stopped taking our lines");
    return heard;
  }
  if (const std::optional<uint32_t> at = outgoing.stalledAt()) platform::wakeBy(*at + 1);
  return heard;
}

bool ircClient::sendLine(const std::string& bytes) {
  if (phase == step::closed || phase == step::lookingUp) {
    report(serverEvent::error, "Error sending data");
    return false;
  }
  if (!outgoing.add(bytes)) {
    fail("The server stopped taking our lines");
    return false;
  }
  flushOutgoing();
  return phase != step::closed;
}

void ircClient::flushOutgoing() {
  if (beforeRegistration()) return;
  while (!outgoing.empty()) {
    const std::string_view waiting = outgoing.front();
    const platform::ioResult sent = sendBytes(waiting.data(), waiting.size());
    if (sent.status == platform::ioStatus::wouldBlock) return;
    if (sent.status != platform::ioStatus::done) {
      // The peer is gone (reset, broken pipe): nothing more can go out or come in.
      fail("Error sending data");
      return;
    }
    outgoing.taken(sent.count);
  }
}

bool ircClient::sendPing() {
  if (!sendLine("PING LAG123123123\r\n")) return false;
  watch.keepAliveSent();
  keepAliveAt = platform::nowMs();
  return true;
}

bool ircClient::sendPrivmsg(const std::string& target, const std::string& text) {
  return sendLine("PRIVMSG " + wireWord(target) + " :" + wireText(text) + "\r\n");
}

bool ircClient::sendWhois(const std::string& nick) { return sendLine("WHOIS " + wireWord(nick) + "\r\n"); }

void ircClient::quit() {
  // After the server closed the connection there is nobody to say goodbye to. What the system
  // does not take at once is not waited for.
  if (!beforeRegistration()) {
    if (outgoing.add("QUIT :bai\r\n")) flushOutgoing();
  }
  closeConnection();
  parser.setState(ircConnectionState::closed);
}

bool ircClient::beforeRegistration() const {
  return phase == step::closed || phase == step::lookingUp || phase == step::connecting || phase == step::handshaking;
}

platform::ioResult ircClient::sendBytes(const char* bytes, size_t count) {
  return tls ? tls->send(bytes, count) : socket.send(bytes, count);
}

platform::ioResult ircClient::receiveBytes(char* buffer, size_t room) {
  return tls ? tls->receive(buffer, room) : socket.receive(buffer, room);
}

bool ircClient::readArrived() {
  if (beforeRegistration()) return false;
  const uint64_t startedUs = steadyMicros();
  size_t total = 0;
  bool drained = false;
  while (total < readBudgetBytes && phase != step::closed) {
    const size_t room = std::min(receiveBufferSize, readBudgetBytes - total);
    const platform::ioResult got = receiveBytes(receiveBuffer, room);
    if (got.status == platform::ioStatus::wouldBlock) {
      drained = true;
      break;
    }
    platform::frameBusy();
    if (got.status != platform::ioStatus::done) {
      if (got.status == platform::ioStatus::failed) report(serverEvent::error, "recv() Error");
      closeConnection();
      if (!closeReported) {
        closeReported = true;
        report(serverEvent::error, "Connection closed");
      }
      break;
    }
    total += got.count;
    lastHeardMs = platform::nowMs();
    watch.arrived();
    platform::socketBytesRead(got.count);
    cutter.feed(std::string_view(receiveBuffer, got.count), [this](const std::string& line) { processLine(line); });
    if (steadyMicros() - startedUs >= uint64_t{readBudgetMs} * 1000) break;
  }
  if (total > 0 && phase != step::closed) {
    // The time the lines took to handle is no silence of the server's.
    lastHeardMs = platform::nowMs();
    watch.arrived();
  }
  // Bytes may be left: the next frame follows at once, without its pause, and goes on with them.
  if (!drained && phase != step::closed) platform::frameBacklog();
  return total > 0;
}

void ircClient::processLine(const std::string& line) { parser.processLine(line); }
