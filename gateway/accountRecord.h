// One of the user's IM accounts on the gateway, as listed by it or as added here.
#pragma once

#include <cstdint>
#include <string>

// Numbered as the gateway object's trace and the tests have always printed them.
enum class accountStatus : int32_t {
  known = 0,
  switchingOn = 1,  // "account on" sent
  loggedIn = 2,     // the gateway said so
};

struct accountRecord {
  accountStatus status = accountStatus::known;
  // "TOC" (AIM), "ICQ", "MSN", "JABBER", "YAHOO", or whatever tag the gateway listed.
  std::string tag;
  // The account's user name on its network.
  std::string name;

  bool operator==(const accountRecord&) const = default;
};
