// An ircListener that drops every callback: for the benchmarks that time the connection or the
// parser alone.
#pragma once

#include <string>

#include "irc/ircListener.h"

class quietListener : public ircListener {
 public:
  void serverCallback(serverEvent, const std::string&) override {}
  void channelMsgCallback(const std::string&, const std::string&) override {}
  void channelModeCallback(const std::string&, const std::string&) override {}
  void channelChangeCallback(channelChange, const std::string&) override {}
  void privateMsgCallback(const std::string&, const std::string&) override {}
};
