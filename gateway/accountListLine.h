// The gateway's texts about IM accounts: a line of its account list and a log-in notice.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gateway/accountRecord.h"

// A line like "0. MSN, mary" or "1. OSCAR, 777 on login.icq.com" (older gateway), or
// " 0 (jabber): jabber, alice@localhost" with an optional " (connected)" or similar after it
// (current gateway: index, account tag, protocol, handle): the record it lists, or none when it is
// not an account line. Status known; for the current layout the protocol upper-cased as tag, the
// gateway's own tag kept as gatewayTag, and status loggedIn when it says "(connected)".
std::optional<accountRecord> parseAccountListLine(std::string_view text);

// A notice like "MSN - Logged in": from the second byte after the first '-' the text is
// exactly "Logged in". Gives the tag it names (the text up to its first blank), else none.
std::optional<std::string> logInNoticeTag(std::string_view text);

// A log-in notice of either gateway: "MSN - Logged in" marks the records tagged exactly "MSN";
// the current gateway's "jabber - Logging in: Logged in" marks the records whose tag is
// "jabber" in any case, since its list gives the protocol and the records carry it upper-cased.
struct loggedInNotice {
  std::string tag;
  bool anyCase = false;

  bool marks(std::string_view recordTag) const;
  bool operator==(const loggedInNotice&) const = default;
};
std::optional<loggedInNotice> parseLoggedInNotice(std::string_view text);
