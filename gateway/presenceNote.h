// The short lines that tell, inside a contact's conversation, that the contact came online,
// went away (with the away text the gateway gives), came back or went offline; and when a
// channel event is worth such a line.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/wideText.h"

enum class presenceChange { none, cameOnline, wentAway, cameBack, wentOffline };

enum class presenceEvent { join, voice, devoice, leave };

// What is known of the contact just before the event.
struct presenceFacts {
  bool inChannel = false;  // joined and not left (a new or restored record is not)
  bool voiced = false;     // available
  presenceChange lastNote = presenceChange::none;  // the last line written for the contact
  bool hasHistory = false;  // its conversation holds at least one line
};

// A join is worth a line only for a contact with a conversation to come back to (at log-in
// every contact joins); a voice only when it ends an away that had its line (the voice that
// follows a join completes the arrival); a devoice only from available; a leave only from the
// channel.
presenceChange presenceChangeFor(presenceEvent event, const presenceFacts& facts);

// "bob went away: gone fishing". awayText is the gateway's away reply ("Away (gone fishing)",
// "Extended Away", "Do not Disturb (busy)"; empty when it gave none); only wentAway uses it.
wideText presenceLineText(presenceChange change, const wideText& nick, std::string_view awayText);

// Grey, so these lines do not read like messages, yet dark enough to read at 4.5:1 or more on the
// page (the grey of away contacts).
constexpr uint32_t presenceColour = 0x595959FF;
