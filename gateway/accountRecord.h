// One of the user's IM accounts on the gateway, as listed by it or as added here.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// Numbered as the gateway object's trace and the tests have always printed them.
enum class accountStatus : int32_t {
  known = 0,
  switchingOn = 1,  // "account on" sent
  loggedIn = 2,     // the gateway said so
  off = 3,          // signed off after an error: the gateway or this client switches it on again
  failed = 4,       // signed off for a reason only the user can mend (a wrong password, a setting)
};

struct accountRecord {
  accountRecord() = default;
  accountRecord(accountStatus status, std::string tag, std::string name, std::string gatewayTag = {})
      : status(status), tag(std::move(tag)), name(std::move(name)), gatewayTag(std::move(gatewayTag)) {}

  accountStatus status = accountStatus::known;
  // "TOC" (AIM), "ICQ", "MSN", "JABBER", "YAHOO", or whatever tag the gateway listed.
  std::string tag;
  // The account's user name on its network.
  std::string name;
  // The current gateway's own name of the account ("jabber", "jabber2"), which its notices use;
  // empty for the older gateway's list and for accounts added here.
  std::string gatewayTag;
  // Why the gateway last said it went off or could not log in (its words, short); empty once it
  // logged in.
  std::string reason;

  bool operator==(const accountRecord&) const = default;
};
