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
  virtual ~ircListener() = default;
};
