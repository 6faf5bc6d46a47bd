// A line of the gateway's account list (its notices about one account: accountNotice.h).
#pragma once

#include <optional>
#include <string_view>

#include "gateway/accountRecord.h"

// A line like "0. MSN, mary" or "1. OSCAR, 777 on login.icq.com" (older gateway), or
// " 0 (jabber): jabber, alice@localhost" with an optional " (connected)" or similar after it
// (current gateway: index, account tag, protocol, handle): the record it lists, or none when it is
// not an account line. Status known; for the current layout the protocol upper-cased as tag, the
// gateway's own tag kept as gatewayTag, and status loggedIn when it says "(connected)".
std::optional<accountRecord> parseAccountListLine(std::string_view text);
