// One IRC connection: one server, one nick, one channel. Every step (name lookup, connect, the TLS
// handshake, registration, the channel join) is a state that poll() advances; sending queues the line and
// hands the system what it takes now. Nothing here ever waits. Lines are cut by lineCutter and
// parsed by ircParser.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "irc/channelMember.h"
#include "irc/ircConnectionState.h"
#include "irc/ircParser.h"
#include "irc/lineCutter.h"
#include "irc/linkWatch.h"
#include "irc/outgoingQueue.h"
#include "irc/serverEvent.h"
#include "irc/socketTransport.h"
#include "platform/nameLookup.h"
#include "platform/tcpSocket.h"
#include "tls/certificateQuestion.h"
#include "tls/tlsSession.h"
#include "tls/tlsSettings.h"

class ircListener;

class ircClient {
 public:
  // The welcome must come within this long of the connect; the end of the WHO list is waited for
  // as long as the server keeps sending, and given up when it has sent nothing for this long.
  static constexpr uint32_t defaultWaitLimitMs = 30000;
  // The name lookup and the TCP connect together give up after this.
  static constexpr uint32_t connectLimitMs = 20000;
  // What one poll takes in at most: enough to drain a backlog at the speed of the processing, few
  // enough that a frame stays well under 16 ms (a flood's lines take about 0.3 us a byte here).
  static constexpr size_t readBudgetBytes = 256 * 1024;
  static constexpr uint32_t readBudgetMs = 6;

  // With security.security tls, every byte goes through a TLS session whose certificate must
  // verify or be the one trusted (tls/trustVerdict.h); nothing is sent before that.
  ircClient(const std::string& server, int32_t port, const std::string& channel,
            const std::string& nick, ircListener* listener, tlsSettings security = {});
  // Closes the connection without a word (the owner calls quit first for a goodbye).
  ~ircClient();
  ircClient(const ircClient&) = delete;
  ircClient& operator=(const ircClient&) = delete;

  // Starts the name lookup; poll() carries the connection on to the joined channel. A failure on
  // the way is reported as serverCallback(error, ...) and leaves the client closed.
  void start();
  // Advances the connection, sends what is queued, and reads and parses what has arrived (up to
  // the read budget); true when anything arrived. Never waits.
  bool poll();

  // Each queues the line and returns true, or returns false when the connection is closed or the
  // queue is full (the server has stopped reading: the connection is then closed and reported).
  bool sendLine(const std::string& bytes);  // bytes as they are; the caller adds the line end
  bool sendPing();
  bool sendPrivmsg(const std::string& target, const std::string& text);
  // Asks about one nick; the gateway's answer carries a contact's away text.
  bool sendWhois(const std::string& nick);

  // Queues "QUIT :bai", hands the system what it takes at once, closes; state becomes closed.
  void quit();

  // Hands one complete line to the parser; poll calls it for every line it cuts.
  void processLine(const std::string& line);

  const std::list<channelMember>& members() const { return parser.members(); }
  ircConnectionState state() const { return parser.state(); }
  bool isOpen() const { return phase != step::closed; }
  bool joined() const { return phase == step::joined; }
  // Joined, but the server has been silent past the link's limit (linkWatch.h): the link is dead.
  bool silentTooLong() const { return phase == step::joined && watch.lost(); }
  const std::string& server() const { return serverName; }
  int32_t port() const { return serverPort; }
  const std::string& channel() const { return parser.channel(); }
  const std::string& nick() const { return parser.nick(); }
  ircListener* listener() const { return reportTo; }
  // The bytes of the line not yet ended.
  const std::string& lineBuffer() const { return cutter.pending(); }
  // When the last keep-alive went out (program clock); nothing before the first.
  std::optional<uint32_t> lastKeepAliveAt() const { return keepAliveAt; }
  // Bytes queued that the system has not taken yet.
  size_t bytesWaiting() const { return outgoing.size(); }

  // TLS is on and its handshake done with a certificate that was accepted.
  bool encrypted() const { return secured; }
  // The certificate that stopped the last attempt before anything was sent (the connection is
  // closed then); nothing otherwise.
  const std::optional<certificateQuestion>& certificateRefused() const { return question; }
  // The handshake of the last TLS connection took this long (connected to accepted), in ms.
  uint32_t handshakeMs() const { return handshakeTookMs; }

  // Test seam: the limit of each wait for the server's answer, in milliseconds.
  void setWaitLimitMs(uint32_t ms) { waitLimitMs = ms; }

 private:
  enum class step { closed, lookingUp, connecting, handshaking, waitingForWelcome, waitingForChannel, joined };

  void advance();
  // The TCP connection is up: the handshake, or at once the registration.
  void connected();
  void advanceHandshake();
  void registerNick();
  // Through the TLS session when there is one.
  platform::ioResult sendBytes(const char* bytes, size_t count);
  platform::ioResult receiveBytes(char* buffer, size_t room);
  // No line may go out or come in yet.
  bool beforeRegistration() const;
  // Gives up a wait that has passed its limit.
  void checkSilence();
  void flushOutgoing();
  // Reads up to the budget; true when anything arrived.
  bool readArrived();
  void fail(const std::string& text);
  void closeConnection();
  void report(serverEvent kind, const std::string& text);

  std::string serverName;
  int32_t serverPort;
  ircListener* reportTo;
  step phase = step::closed;
  uint32_t stepStartMs = 0;
  uint32_t lastHeardMs = 0;
  bool closeReported = false;
  std::optional<uint32_t> keepAliveAt;
  uint32_t waitLimitMs = defaultWaitLimitMs;
  std::unique_ptr<platform::nameLookup> lookup;
  platform::tcpSocket socket;
  socketTransport transport{socket};
  tlsSettings security;
  std::unique_ptr<tlsSession> tls;
  bool secured = false;
  std::optional<certificateQuestion> question;
  uint32_t handshakeTookMs = 0;
  outgoingQueue outgoing;
  linkWatch watch;
  lineCutter cutter;
  ircParser parser;
};
