// How a contact is named on the contact list: the gateway's nick, or, where the gateway had to
// replace a name it could not use ("_", "_2"), the user part of the contact's address; and the
// key under which names that look alike ("alice", "alice_", "Alice2") are told apart.
#pragma once

#include <string>

#include "text/wideText.h"

// A "user@host" the gateway gave, as it may be kept and shown: empty for an address that is too
// long, is not well-formed UTF-8, or holds a blank, a control or a direction mark.
std::string checkedAddress(const std::string& address);
// The name to list: the nick, or the readable user part of the address for a replaced nick.
wideText readableName(const wideText& nick, const std::string& address);
// Names with the same key look alike: case folded (ASCII) and without the trailing '_' and digits
// the gateway adds to tell two contacts apart.
wideText lookAlikeKey(const wideText& name);
// The name with the address's host, for a list that holds names that look alike.
wideText nameWithHost(const wideText& name, const std::string& address);
