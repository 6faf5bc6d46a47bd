// One of the user's IM accounts on the gateway, as listed by it or as added here.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

struct accountRecord {
  accountRecord() = default;
  accountRecord(int32_t status, std::string tag, std::string name, std::string gatewayTag = {})
      : status(status), tag(std::move(tag)), name(std::move(name)), gatewayTag(std::move(gatewayTag)) {}

  // 0 = known, 1 = switching on ("account on" sent), 2 = logged in (the gateway said so).
  int32_t status = 0;
  // "TOC" (AIM), "ICQ", "MSN", "JABBER", "YAHOO", or whatever tag the gateway listed.
  std::string tag;
  // The account's user name on its network.
  std::string name;
  // The current gateway's own name of the account ("jabber", "jabber2"), which its notices use;
  // empty for the older gateway's list and for accounts added here.
  std::string gatewayTag;

  bool operator==(const accountRecord&) const = default;
};
