// A minimal XMPP client over a plain socket that plays a contact in the real-gateway tests:
// logs in (SASL PLAIN, no TLS), sets its presence, sends chat messages and collects the chat
// messages it receives. Every wait is bounded.
#pragma once

#include <string>
#include <vector>

class xmppPeer {
 public:
  struct message {
    std::string from;  // the sender's JID as the server gave it
    std::string body;
  };

  xmppPeer() = default;
  ~xmppPeer() { disconnect(); }
  xmppPeer(const xmppPeer&) = delete;
  xmppPeer& operator=(const xmppPeer&) = delete;

  // Logs user@domain in at address:port and sends available presence. Empty on success,
  // else what failed.
  std::string logIn(const std::string& address, int port, const std::string& user,
                    const std::string& password, const std::string& resource,
                    const std::string& domain = "localhost");
  bool setAway(const std::string& status);
  bool setAvailable();
  bool sendChat(const std::string& to, const std::string& body);
  // Unavailable presence, end of stream, socket closed.
  void disconnect();

  // Reads what has arrived without blocking and files the chat messages.
  void poll();
  const std::vector<message>& received() const { return inbox; }

 private:
  bool sendRaw(const std::string& xml);
  // Reads until the unread input holds needle (then drops the input up to its end) or limitMs passes.
  bool readUntil(const std::string& needle, int limitMs = 5000);
  bool readSome(int waitMs);
  void fileMessages();

  int fd = -1;
  std::string input;
  std::vector<message> inbox;
};
