// A scripted IRC server on a loopback address for protocol and end-to-end tests: it sends
// given bytes, in given pieces, at given moments or in reply to received lines, and records
// everything the client sent. It serves one client at a time; when a client goes, the next is
// accepted and the script carries on.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class scriptedIrcServer {
 public:
  // Listens on address:port; port 0 picks a free port. Only loopback addresses are accepted.
  explicit scriptedIrcServer(const std::string& address = "127.0.0.1", uint16_t port = 0);
  ~scriptedIrcServer();
  scriptedIrcServer(const scriptedIrcServer&) = delete;
  scriptedIrcServer& operator=(const scriptedIrcServer&) = delete;

  bool listening() const { return listenFd >= 0; }
  const std::string& address() const { return listenAddress; }
  uint16_t port() const { return listenPort; }

  // Script steps, run in order on the server's thread while a client is connected.
  scriptedIrcServer& send(const std::string& bytes);  // as they are: include the line ends
  // Each piece in its own write, gapMs apart, so the client reads them separately.
  scriptedIrcServer& sendPieces(const std::vector<std::string>& pieces, uint32_t gapMs = 50);
  scriptedIrcServer& pause(uint32_t ms);
  // Holds the script until the client has sent a line starting with prefix (a line not used by
  // an earlier waitFor); after timeoutMs the step is dropped and counted as a script failure.
  scriptedIrcServer& waitFor(const std::string& prefix, uint32_t timeoutMs = 5000);
  scriptedIrcServer& closeClient();
  // Drops the connection with a reset (RST) instead of an orderly close.
  scriptedIrcServer& resetClient();
  // From here on the connected client gets nothing at all (no replies; the remaining steps wait for
  // the next client), as over a link that died without a close; what it sends is still recorded.
  // The next client is served as before.
  scriptedIrcServer& silenceClient();
  // As silenceClient, and the server no longer reads what the client sends: it piles up in the
  // connection's buffers, as with a gateway that hangs. The next client is served as before.
  scriptedIrcServer& stopReading();

  // A standing reply: whenever the client sends a line starting with prefix, bytes go back.
  void reply(const std::string& prefix, const std::string& bytes, bool once = false);
  // Standing replies of a gateway that welcomes nick, joins it to channel and answers WHO and the
  // keep-alive PING, with the real gateway's lines; the member list holds root and nick.
  void actAsGateway(const std::string& nick, const std::string& channel = "&bitlbee");
  // The lines of those replies, for scripts that answer step by step: the welcome to USER (up to
  // the end of the names list), and the WHO list of root, nick and then the given members.
  static std::string gatewayWelcome(const std::string& nick, const std::string& channel = "&bitlbee");
  static std::string gatewayWho(const std::string& nick, const std::string& channel = "&bitlbee",
                                const std::vector<std::string>& members = {});

  // What the client sent: every line (line ends removed), every byte, every read as it came.
  std::vector<std::string> lines() const;
  std::string bytes() const;
  std::vector<std::string> chunks() const;
  // How many bytes have gone to clients so far.
  size_t sentByteCount() const;
  int connections() const;
  int scriptFailures() const;
  // Test-thread waits; each returns whether the condition came true in time.
  bool waitForLine(const std::string& prefix, uint32_t timeoutMs = 5000) const;
  bool waitForConnection(uint32_t timeoutMs = 5000) const;
  bool waitForScript(uint32_t timeoutMs = 5000) const;  // every step has run
  bool waitForClientGone(uint32_t timeoutMs = 5000) const;

 private:
  struct step {
    enum kind { sendBytes, pauseMs, waitLine, closeConnection, resetConnection, silence, deafness } what;
    std::string text;
    uint32_t ms = 0;
  };
  struct standingReply {
    std::string prefix;
    std::string bytes;
    bool once;
    bool used = false;
  };

  void run();
  void acceptClient();
  void runSteps();
  void readClient();
  void dropClient(bool reset = false);
  void writeAll(const std::string& bytes);
  scriptedIrcServer& addStep(step s);
  bool waitUntil(uint32_t timeoutMs, const std::function<bool()>& condition) const;

  std::string listenAddress;
  uint16_t listenPort = 0;
  int listenFd = -1;
  int clientFd = -1;

  mutable std::mutex lock;
  mutable std::condition_variable changed;
  std::deque<step> steps;
  bool stepStarted = false;
  uint64_t stepStartMs = 0;
  size_t waitCursor = 0;
  std::vector<standingReply> replies;
  std::string received;
  std::string partialLine;
  std::vector<std::string> receivedLines;
  std::vector<std::string> receivedChunks;
  int connectionCount = 0;
  size_t sentBytes = 0;
  bool silent = false;
  bool deaf = false;
  int failures = 0;
  bool stopping = false;
  std::thread worker;
};

// A loopback listener whose queue is full: a connect to it is never completed, like a host that
// went away. Closed when it goes.
struct fullListener {
  explicit fullListener(const std::string& address, uint16_t port = 6667);
  ~fullListener();
  fullListener(const fullListener&) = delete;
  fullListener& operator=(const fullListener&) = delete;
  int fd = -1;
  int filler = -1;
};
