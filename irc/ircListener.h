// The callback interface through which an ircClient reports everything it learns.
#pragma once

#include <string>

#include "irc/channelChange.h"
#include "irc/serverEvent.h"

class ircListener {
 public:
  virtual void serverCallback(serverEvent kind, const std::string& text) = 0;
  virtual void channelMsgCallback(const std::string& from, const std::string& text) = 0;
  virtual void channelModeCallback(const std::string& setter, const std::string& modeText) = 0;
  virtual void channelChangeCallback(channelChange kind, const std::string& text) = 0;
  virtual void privateMsgCallback(const std::string& from, const std::string& text) = 0;
  // The end of the channel's WHO list: the client's member list is complete.
  virtual void memberListEnded() {}
  // The parser reports messages and joins through these, with the sender's address ("user@host"
  // of the line's prefix; empty when the prefix had none). A listener that does not tell people
  // apart by address keeps the default, which passes the nick alone on.
  virtual void privateMessage(const std::string& from, const std::string& address, const std::string& text) {
    (void)address;
    privateMsgCallback(from, text);
  }
  virtual void channelMessage(const std::string& from, const std::string& address, const std::string& text) {
    (void)address;
    channelMsgCallback(from, text);
  }
  virtual void memberJoined(const std::string& nick, const std::string& address) {
    (void)address;
    channelChangeCallback(channelChange::join, nick);
  }
  // The server answered a PING of ours with this token.
  virtual void pongArrived(const std::string& token) { (void)token; }
  virtual ~ircListener() = default;
};
