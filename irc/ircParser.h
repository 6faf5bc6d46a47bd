// Turns each complete IRC line into listener callbacks, member-list changes, state moves and
// answers (PONG, WHO). Knows no socket: it sends through the function it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>

#include "irc/channelMember.h"
#include "irc/channelRoster.h"
#include "irc/ircConnectionState.h"

class ircListener;

class ircParser {
 public:
  using lineSender = std::function<bool(const std::string& bytes)>;

  ircParser(const std::string& channel, const std::string& nick, ircListener* listener,
            lineSender send);

  void processLine(const std::string& line);

  // Erases the member with exactly this nick, if any.
  void removeMember(const std::string& nick);
  // With one leading ':' skipped, the bytes before the first '!'; without a '!', the whole rest.
  static std::string nickOfPrefix(std::string_view word);
  // The "user@host" after the prefix's first '!'; empty when the prefix has no '!', no '@' after
  // it, or an empty user or host.
  static std::string addressOfPrefix(std::string_view word);

  // A message prefix ":nick!user@host" cut into its parts; nick never keeps the leading ':'.
  struct prefixParts {
    std::string nick;
    std::string user;
    std::string host;
    bool hasUser = false;  // the prefix has a '!'
  };
  static prefixParts splitPrefix(std::string_view word);

  // A channel larger than this is a gateway gone wrong, not a roster; members past it are not kept.
  static constexpr size_t memberLimit = 10000;

  const std::list<channelMember>& members() const { return roster.members(); }
  ircConnectionState state() const { return connectionState; }
  void setState(ircConnectionState state) { connectionState = state; }
  const std::string& channel() const { return channelName; }
  const std::string& nick() const { return ownNick; }

 private:
  bool handleFirstWord(const std::string& line);
  bool handleNumeric(const std::string& line);
  bool handleCommand(const std::string& line);
  bool handleMode(const std::string& line, const std::string& prefix);
  // Whether a channel mode letter takes a word of the MODE line ('l' only when set).
  static bool modeTakesArgument(char letter, bool plus);
  // Voice, operator and half-operator changes of the member with this nick, reported.
  void applyMemberMode(char letter, bool plus, const std::string& nick);
  void handleWhoReply(const std::string& line);
  void handleJoin(const std::string& prefix, const std::string& rest);
  void keepMember(channelMember member);

  std::string channelName;
  std::string ownNick;
  ircListener* listener;
  lineSender send;
  channelRoster roster;
  ircConnectionState connectionState = ircConnectionState::closed;
};
