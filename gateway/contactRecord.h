// One contact of the roster: who it is (the address the gateway gives), the nick the gateway
// reaches it by now, its conversation and its place in the control channel.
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

// A conversation's lines: wide enough for the conversation area, at most 2 x
// historyBudget::lineLimit lines, the wrapped rows indented past the time at the start.
inline textLayout conversationLayout() {
  textLayout layout(62, historyBudget::lineLimit);
  layout.hangingIndent = 7;
  return layout;
}

struct contactRecord {
  contactRecord(uint32_t number, wideText contactNick, std::string sentNick)
      : id(number), nick(std::move(contactNick)), wireNick(std::move(sentNick)), shownName(nick) {}

  // The contact's own number for the life of the program: the chat line and the lines waiting
  // to go out name the person by it, whatever nick the gateway gives it meanwhile.
  uint32_t id;
  // "user@host" as the gateway gave it (the JOIN prefix, a WHO reply, a message's prefix):
  // who the contact is. Empty when the gateway never said. Changed through the roster index.
  std::string address;
  wideText nick;
  // The nick's bytes exactly as the gateway sent them: what messages to the contact are sent to.
  std::string wireNick;
  // The name on the contact list: the nick, or a readable name when the gateway had to replace a
  // name it could not use, with the host added while another contact's name looks alike.
  wideText shownName;
  // The look-alike key the name is counted under (contactName.h); empty while not counted.
  wideText nameKey;
  textLayout conversation = conversationLayout();
  // When the contact left the channel (platform::nowMs); 0 = no removal pending.
  uint32_t leaveTime = 0;
  channelPresence channelState = channelPresence::away;
  // A message arrived while this conversation was not on screen.
  bool unread = false;
  // A message went either way: the conversation is kept when the contact is swept.
  bool hasMessages = false;
  // The last presence line written into the conversation.
  presenceChange lastNote = presenceChange::none;
  // Where that line begins, and the count of lines made (dropped + kept) just after it: while the
  // count is unchanged the line is still the last.
  uint64_t presenceSerial = 0;
  uint64_t linesAfterPresence = 0;
  // The presence lines in a row at the end of the conversation (at most two are kept).
  uint32_t presenceRun = 0;
  // When the gateway was asked for the away text (platform::nowMs); 0 = not waiting for it.
  uint32_t awayAskedAt = 0;
};
