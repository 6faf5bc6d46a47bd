// The gateway's address as the login file's server word writes it: ircs://HOST[:PORT] (TLS, 6697
// by default), irc://HOST[:PORT] (plain, 6667 by default), or a bare HOST[:PORT], which is plain on
// 6667 for this machine's own addresses and TLS on 6697 for any other host, so that nothing crosses
// a network in the clear unless the file says irc://. This machine's own: isLoopbackHost
// (gateway/xmppAccount.h): 127.0.0.0/8 as four decimal numbers, "localhost", "::1".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tls/tlsSettings.h"

struct gatewayAddress {
  std::string host;  // a name, an IPv4 address, or an IPv6 address without its brackets
  int32_t port = 0;
  linkSecurity security = linkSecurity::plain;

  static constexpr int32_t plainPort = 6667;
  static constexpr int32_t tlsPort = 6697;
  // A name is at most 253 bytes (and a file's word longer than that is no host).
  static constexpr size_t longestHost = 253;

  // Nothing for junk: another scheme, a path or user part, an empty or malformed host, a port
  // that is not 1 to 65535. Schemes are matched without regard to case. IPv6 addresses are
  // written in brackets ("ircs://[::1]:6697"); a bare one without a port may omit them.
  static std::optional<gatewayAddress> parse(std::string_view text);

  // The address in the file's form, the scheme always written ("ircs://host:6697").
  std::string text() const;
};
