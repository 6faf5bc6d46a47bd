// The callback interface through which an ircClient reports everything it learns.
#pragma once

#include <cstdint>
#include <string>

class ircClient;

class ircListener {
 public:
  // Kinds of serverCallback.
  static constexpr int32_t serverRaw = 0;         // a whole line no handler recognised
  static constexpr int32_t serverProgress = 1;    // "Resolving", "Resolved, Connecting", ...
  static constexpr int32_t serverError = 2;       // socket, resolver and connection errors
  static constexpr int32_t serverInfo = 3;        // informational numerics, "Ping? Pong!", NOTICE
  static constexpr int32_t serverNotice = 4;      // a prefixed NOTICE, after the word NOTICE
  static constexpr int32_t serverNickChange = 5;  // old nick, a blank, new nick
  static constexpr int32_t serverReject = 6;      // numerics 404 and 421
  static constexpr int32_t serverNickInUse = 7;   // numeric 433: the nick in use

  // Kinds of channelChangeCallback.
  static constexpr int32_t changeTopic = 0;
  static constexpr int32_t changeJoin = 1;
  static constexpr int32_t changePart = 2;
  static constexpr int32_t changeQuit = 3;
  static constexpr int32_t changeVoice = 4;
  static constexpr int32_t changeDevoice = 5;
  static constexpr int32_t changeOp = 6;
  static constexpr int32_t changeDeop = 7;
  static constexpr int32_t changeHalfop = 8;
  static constexpr int32_t changeDehalfop = 9;

  // The client that reports to this listener; set by the ircClient constructor. The owner of
  // the client sets it back to nullptr when it deletes the client.
  ircClient* client = nullptr;

  virtual void serverCallback(int32_t kind, const std::string& text) = 0;
  virtual void channelMsgCallback(const std::string& from, const std::string& text) = 0;
  virtual void channelModeCallback(const std::string& setter, const std::string& modeText) = 0;
  virtual void channelChangeCallback(int32_t kind, const std::string& text) = 0;
  virtual void privateMsgCallback(const std::string& from, const std::string& text) = 0;
  // The end of the channel's WHO list: the client's member list is complete.
  virtual void memberListEnded() {}
  virtual ~ircListener() = default;
};
