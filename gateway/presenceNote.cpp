// When a presence change earns a line in the conversation, and what the line says.
#include "gateway/presenceNote.h"

#include "text/textConversions.h"

namespace {

// The gateway's away reply is "<state>" or "<state> (<message>)"; "Away" is the plain state.
void splitAwayText(std::string_view awayText, std::string_view& state, std::string_view& message) {
  // Without " (" or a closing ')', the whole text is the state and the message stays empty; empty
  // text stops at find and never reaches back(). "Away (gone fishing)" has open at 4, so the state
  // is "Away" and the message is substr(6, 19 - 4 - 3 = 12), "gone fishing".
  state = awayText;
  message = {};
  const size_t open = awayText.find(" (");
  if (open == std::string_view::npos || awayText.back() != ')') return;
  state = awayText.substr(0, open);
  message = awayText.substr(open + 2, awayText.size() - open - 3);
}

}  // namespace

presenceChange presenceChangeFor(presenceEvent event, const presenceFacts& facts) {
  switch (event) {
    case presenceEvent::join:
      // A contact already in the channel gets no second online line; one with no history gets none
      // either, since every contact joins at log-in.
      return !facts.inChannel && facts.hasHistory ? presenceChange::cameOnline : presenceChange::none;
    case presenceEvent::voice:
      // A voice only counts as a return when the last line written was wentAway; otherwise it is
      // the voice that completes a join.
      return facts.inChannel && !facts.voiced && facts.lastNote == presenceChange::wentAway
                 ? presenceChange::cameBack
                 : presenceChange::none;
    case presenceEvent::devoice:
      return facts.inChannel && facts.voiced ? presenceChange::wentAway : presenceChange::none;
    case presenceEvent::leave:
      return facts.inChannel ? presenceChange::wentOffline : presenceChange::none;
  }
  return presenceChange::none;
}

wideText presenceLineText(presenceChange change, const wideText& nick, std::string_view awayText) {
  switch (change) {
    case presenceChange::cameOnline:
      return nick + U" came online";
    case presenceChange::cameBack:
      return nick + U" is back";
    case presenceChange::wentOffline:
      return nick + U" went offline";
    case presenceChange::wentAway: {
      std::string_view state;
      std::string_view message;
      splitAwayText(awayText, state, message);
      wideText line = nick + U" went away";
      // "Away" adds nothing to "went away", so only other states are named: "bob went away
      // (Extended Away): busy".
      if (!state.empty() && state != "Away") line += U" (" + fromUtf8(state) + U")";
      if (!message.empty()) line += U": " + fromUtf8(message);
      return line;
    }
    case presenceChange::none:
      break;
  }
  return {};
}
