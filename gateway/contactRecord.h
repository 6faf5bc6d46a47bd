// One contact of the roster: its nick, its conversation and its place in the control channel.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "gateway/historyBudget.h"
#include "gateway/presenceNote.h"
#include "text/textLayout.h"
#include "text/wideText.h"

// Where a contact is in the control channel; numbered as the roster trace prints them.
enum class channelPresence : int32_t {
  available = 0,  // present with voice
  away = 1,       // present without voice
  left = 2,
  stranger = 3,  // wrote without being in the channel or in the user's contact list
};

struct contactRecord {
  contactRecord(wideText contactNick, std::string sentNick)
      : nick(std::move(contactNick)), wireNick(std::move(sentNick)) {}

  wideText nick;
  // The nick's bytes exactly as the gateway sent them: what messages to the contact are sent to.
  std::string wireNick;
  // Wide enough for the conversation area; keeps at most 2 x historyBudget::lineLimit lines.
  textLayout conversation{62, historyBudget::lineLimit};
  // When the contact left the channel (platform::nowMs); 0 = no removal pending.
  uint32_t leaveTime = 0;
  channelPresence channelState = channelPresence::away;
  // A message arrived while this conversation was not on screen.
  bool unread = false;
  // A message went either way: the conversation is kept when the contact is swept.
  bool hasMessages = false;
  // The last presence line written into the conversation.
  presenceChange lastNote = presenceChange::none;
  // When the gateway was asked for the away text (platform::nowMs); 0 = not waiting for it.
  uint32_t awayAskedAt = 0;
};
