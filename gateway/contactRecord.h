// One contact of the roster: its nick, its conversation and its place in the control channel.
#pragma once

#include <cstdint>

#include "graphics/textLayout.h"
#include "text/wideText.h"

struct contactRecord {
  explicit contactRecord(wideText contactNick) : nick(std::move(contactNick)) {}

  wideText nick;
  // Wide enough for the conversation area; keeps at most 2 x 21 lines.
  textLayout conversation{62, 21};
  // When the contact left the channel (platform::nowMs); 0 = no removal pending.
  uint32_t leaveTime = 0;
  // 0 = present with voice (available), 1 = present without voice (away), 2 = left.
  int32_t channelState = 1;
  // A message arrived while this conversation was not on screen.
  bool unread = false;
};
