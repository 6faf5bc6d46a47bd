// One contact of the roster: its nick, its conversation and its place in the control channel.
#pragma once

#include <cstdint>

#include "graphics/textLayout.h"
#include "text/wideText.h"

// Where a contact is in the control channel; numbered as the roster trace prints them.
enum class channelPresence : int32_t {
  available = 0,  // present with voice
  away = 1,       // present without voice
  left = 2,
};

struct contactRecord {
  explicit contactRecord(wideText contactNick) : nick(std::move(contactNick)) {}

  wideText nick;
  // Wide enough for the conversation area; keeps at most 2 x 21 lines.
  textLayout conversation{62, 21};
  // When the contact left the channel (platform::nowMs); 0 = no removal pending.
  uint32_t leaveTime = 0;
  channelPresence channelState = channelPresence::away;
  // A message arrived while this conversation was not on screen.
  bool unread = false;
};
