// One of the user's IM accounts on the gateway, as listed by it or as added here.
#pragma once

#include <cstdint>
#include <string>

struct accountRecord {
  // 0 = known, 1 = switching on ("account on" sent), 2 = logged in (the gateway said so).
  int32_t status = 0;
  // "TOC" (AIM), "ICQ", "MSN", "JABBER", "YAHOO", or whatever tag the gateway listed.
  std::string tag;
  // The account's user name on its network.
  std::string name;

  bool operator==(const accountRecord&) const = default;
};
