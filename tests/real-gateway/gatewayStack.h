// The real BitlBee gateway and an XMPP server (Prosody), started for one test program on a
// loopback address of its own, each with its configuration and state in a temporary folder,
// and stopped at the end. The gateway is reached through its TLS front (stunnel, made by
// demo/tlsFront.sh with an authority of its own, whose certificate rootsFolder() holds as the
// client's own roots file). The XMPP server knows alice and bob, each on the other's roster, and
// carol, on nobody's; beside localhost it serves a domain with a "me" and an "alice" (as does the
// second XMPP server, which the tests that need it start).
#pragma once

#include <sys/types.h>

#include <string>

class gatewayStack {
 public:
  static constexpr int ircPort = 6667;
  static constexpr int tlsPort = 6697;
  // The gateway's jabber accounts accept only a few ports; 5222 is the default.
  static constexpr int xmppPort = 5222;
  // A second XMPP server, started only by the tests that need it, on a port the gateway accepts.
  static constexpr int secondXmppPort = 5224;
  // Each XMPP server also serves a domain of its own with a user "me" and a contact "alice", each on
  // the other's roster: two accounts of one gateway user whose contacts have the same user part.
  static constexpr const char* firstTwinDomain = "north";
  static constexpr const char* secondTwinDomain = "south";

  gatewayStack() = default;
  ~gatewayStack() { stop(); }
  gatewayStack(const gatewayStack&) = delete;
  gatewayStack& operator=(const gatewayStack&) = delete;

  // The missing program, or empty when both are installed.
  static std::string missingProgram();

  // Empty on success, else what went wrong with the logs of the programs.
  std::string start();
  // Stops both programs (TERM, then KILL after a bounded wait) and removes the folder.
  void stop();

  // The gateway alone, in the middle of a run: stopped as its administrator would stop it (TERM: it
  // tells its clients it is shutting down), and started again with the same users and settings.
  void stopGateway();
  // Empty on success, else what went wrong with the logs of the programs.
  std::string startGateway();

  // The XMPP server alone, likewise: stopped with TERM (it tells its clients it shuts down) and
  // started again with the same users.
  void stopXmppServer();
  std::string startXmppServer();
  // The second XMPP server (secondXmppPort, secondTwinDomain): not started by start().
  std::string startSecondXmppServer();
  void stopSecondXmppServer();

  // A loopback address leased to this process (a new one for each start), so that test programs
  // run side by side do not meet.
  const std::string& address() const { return listenAddress; }
  const std::string& folder() const { return tempFolder; }
  // The folder with the front's authority as "ca-extra.crt": the gateway object's certificate
  // folder (bitlbee::setCertificateFolder), or the file to copy into a plug-in folder.
  std::string rootsFolder() const { return tempFolder + "/tls"; }

 private:
  std::string writeFiles();
  // Starts the XMPP server whose configuration and state are in folder (below the temporary
  // folder) and waits until it listens on port.
  std::string startProsody(const std::string& folder, int port, pid_t& pid);
  std::string logs() const;

  std::string listenAddress;
  std::string tempFolder;
  pid_t prosodyPid = -1;
  pid_t secondProsodyPid = -1;
  pid_t bitlbeePid = -1;
  pid_t frontPid = -1;
};
