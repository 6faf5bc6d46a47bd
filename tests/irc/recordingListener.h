// An ircListener that writes every callback down as one short text, for the irc tests.
#pragma once

#include <string>
#include <vector>

#include "irc/ircListener.h"

// Each callback becomes one line of text led by its kind, with enum values written as their
// numbers, so tests can compare or search the calls.
class recordingListener : public ircListener {
 public:
  // Kept in the order the client made the calls.
  std::vector<std::string> calls;

  void serverCallback(serverEvent kind, const std::string& text) override {
    calls.push_back("server " + std::to_string(static_cast<int>(kind)) + " " + text);
  }
  void channelMsgCallback(const std::string& from, const std::string& text) override {
    calls.push_back("channelMsg " + from + " " + text);
  }
  void channelModeCallback(const std::string& setter, const std::string& modeText) override {
    calls.push_back("mode " + setter + " " + modeText);
  }
  void channelChangeCallback(channelChange kind, const std::string& text) override {
    calls.push_back("change " + std::to_string(static_cast<int>(kind)) + " " + text);
  }
  void privateMsgCallback(const std::string& from, const std::string& text) override {
    calls.push_back("private " + from + " " + text);
  }
};
