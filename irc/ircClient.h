// One IRC connection: one server, one nick, one channel; connects, registers, joins,
// sends lines and reads without blocking. Lines are cut by lineCutter and parsed by ircParser.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>

#include "irc/channelMember.h"
#include "irc/ircConnectionState.h"
#include "irc/ircParser.h"
#include "irc/lineCutter.h"
#include "irc/linkWatch.h"
#include "irc/serverEvent.h"

class ircListener;

class ircClient {
 public:
  // Each of the two waits of connectAndJoin (welcome, end of the WHO list) gives up when the
  // server has sent nothing for this long; a server that keeps sending is waited for.
  static constexpr uint32_t defaultWaitLimitMs = 30000;
  // The most one readWhatIsThere takes in: a server that never stops sending cannot keep the
  // caller from its other checks (a quit) for long.
  static constexpr size_t mostReadAtOnce = 256 * 1024;
  // The TCP connect gives up after this: a server that has not answered by then is not there.
  static constexpr uint32_t connectLimitMs = 20000;

  ircClient(const std::string& server, int32_t port, const std::string& channel,
            const std::string& nick, ircListener* listener);
  // Frees the members; does not close the socket (the owner calls quit first).
  ~ircClient();
  ircClient(const ircClient&) = delete;
  ircClient& operator=(const ircClient&) = delete;

  // True when the channel is joined; false after a reported resolve, socket, connect,
  // time-out or closed-connection failure (the socket is then closed), or when the stop check
  // ended a wait (the connection, if open, is left open for the owner's quit).
  bool connectAndJoin();
  // Asked at every step of the waits of connectAndJoin; true ends the wait at once (the user quits).
  void setStopCheck(std::function<bool()> check) { stopCheck = std::move(check); }
  bool stopped() const { return stopCheck && stopCheck(); }

  // Each returns whether the whole line went out; a failure is also reported as
  // serverCallback(serverError, "Error sending data"), and a connection that failed a send is closed.
  bool sendLine(const std::string& bytes);  // bytes as they are; the caller adds the line end
  bool sendPing();
  bool sendPrivmsg(const std::string& target, const std::string& text);
  bool setAway(const std::string& text);
  bool clearAway();
  // Asks about one nick; the gateway's answer carries a contact's away text.
  bool sendWhois(const std::string& nick);

  // Sends "QUIT :bai", closes the socket; state and socket become 0.
  void quit();
  // Reads at most one buffer of what has arrived, without blocking, and parses every line.
  void poll();
  // Reads and parses what has arrived, buffer by buffer, without blocking, until nothing is left,
  // mostReadAtOnce bytes were read or done (asked after each buffer) is true; true when anything
  // arrived.
  bool readWhatIsThere(const std::function<bool()>& done = {});

  // Hands one complete line to the parser; poll calls it for every line it cuts.
  void processLine(const std::string& line);

  const std::list<channelMember>& members() const { return parser.members(); }
  ircConnectionState state() const { return parser.state(); }
  int32_t socket() const { return socketFd; }
  bool isOpen() const { return socketOpen; }
  // Open, but a keep-alive has gone unanswered too long (linkWatch.h): the link is dead.
  bool silentTooLong() const { return socketOpen && watch.lost(); }
  // When silentTooLong turns true if nothing arrives meanwhile; nothing when it cannot.
  std::optional<uint32_t> silentTooLongAt() const { return socketOpen ? watch.lostAt() : std::nullopt; }
  const std::string& server() const { return serverName; }
  int32_t port() const { return serverPort; }
  const std::string& channel() const { return parser.channel(); }
  const std::string& nick() const { return parser.nick(); }
  ircListener* listener() const { return reportTo; }
  // The bytes of the line not yet ended.
  const std::string& lineBuffer() const { return cutter.pending(); }

  // Test seam: the limit of each wait in connectAndJoin, in milliseconds.
  void setWaitLimitMs(uint32_t ms) { waitLimitMs = ms; }

 private:
  bool openConnection();
  bool waitForState(ircConnectionState wanted, const char* timeoutText);
  // One buffer at most, as poll; the count of bytes read (0: nothing, or the connection ended).
  size_t readOnce();
  void closeSocket();
  void report(serverEvent kind, const std::string& text);

  std::string serverName;
  int32_t serverPort;
  ircListener* reportTo;
  int32_t socketFd = 0;
  bool socketOpen = false;
  bool closeReported = false;
  uint32_t waitLimitMs = defaultWaitLimitMs;
  std::function<bool()> stopCheck;
  linkWatch watch;
  lineCutter cutter;
  ircParser parser;
};
