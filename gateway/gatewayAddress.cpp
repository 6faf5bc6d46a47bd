// Reading the gateway's address: scheme, host (a name, IPv4 or bracketed IPv6) and port.
#include "gateway/gatewayAddress.h"

#include <cctype>

#include "gateway/xmppAccount.h"

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// Letters, digits, '.', '-' and '_': a host name or an IPv4 address; never empty, never
// starting with '-' (which a tool would read as an option) or '.'.
bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > gatewayAddress::longestHost || host[0] == '-' || host[0] == '.') return false;
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
  }
  return true;
}

// Hex digits, ':' and '.' (an IPv4 tail), with at least two colons: the shape of an IPv6 address.
bool isIpv6(std::string_view host) {
  // The shape check: "::1" has two colons and passes, while "a:b" (one colon) and ":::1" fail.
  if (host.size() < 2 || host.size() > 45) return false;
  size_t colons = 0;
  for (char c : host) {
    if (c == ':') {
      ++colons;
    } else if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '.') {
      return false;
    }
  }
  return colons >= 2 && host.find(":::") == std::string_view::npos;
}

std::optional<int32_t> portNumber(std::string_view digits) {
  // At most five digits keeps the sum within 99999 before the range test, so "0", "70000" and
  // "123456" are all rejected without overflow.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return std::nullopt;
  return value;
}

struct hostAndPort {
  std::string host;
  std::optional<int32_t> port;
};

// HOST, HOST:PORT, [IPV6] or [IPV6]:PORT; a bare IPv6 address (two colons or more, no brackets)
// is all host.
std::optional<hostAndPort> splitAuthority(std::string_view text) {
  // One trailing slash is dropped ("host/" is accepted); any other '/' fails the host checks, so a
  // path is rejected.
  if (!text.empty() && text.back() == '/') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  if (text[0] == '[') {
    const size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // "[::1]:6697" gives host "::1" and port 6697; text after ']' must be empty or ':' with a
    // port.
    const std::string_view host = text.substr(1, close - 1);
    if (!isIpv6(host)) return std::nullopt;
    const std::string_view rest = text.substr(close + 1);
    if (rest.empty()) return hostAndPort{std::string(host), std::nullopt};
    if (rest[0] != ':') return std::nullopt;
    const std::optional<int32_t> port = portNumber(rest.substr(1));
    if (!port) return std::nullopt;
    return hostAndPort{std::string(host), port};
  }
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    if (!isHostName(text)) return std::nullopt;
    return hostAndPort{std::string(text), std::nullopt};
  }
  // A second colon makes the whole text a bare IPv6 address with no port, so "fe80::1:6697" is
  // read entirely as host.
  if (text.find(':', colon + 1) != std::string_view::npos) {
    if (!isIpv6(text)) return std::nullopt;
    return hostAndPort{std::string(text), std::nullopt};
  }
  const std::string_view host = text.substr(0, colon);
  const std::optional<int32_t> port = portNumber(text.substr(colon + 1));
  if (!isHostName(host) || !port) return std::nullopt;
  return hostAndPort{std::string(host), port};
}

}  // namespace

std::optional<gatewayAddress> gatewayAddress::parse(std::string_view text) {
  std::optional<linkSecurity> written;
  if (startsWithNoCase(text, "ircs://")) {
    written = linkSecurity::tls;
    text.remove_prefix(7);
  } else if (startsWithNoCase(text, "irc://")) {
    written = linkSecurity::plain;
    text.remove_prefix(6);
  } else if (text.find("://") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<hostAndPort> parts = splitAuthority(text);
  if (!parts) return std::nullopt;
  gatewayAddress address;
  address.host = parts->host;
  // Without a scheme, the host decides: "localhost" gives plain on 6667, and any non-loopback host
  // gives TLS on 6697.
  address.security = written ? *written : isLoopbackHost(address.host) ? linkSecurity::plain : linkSecurity::tls;
  address.port = parts->port ? *parts->port : address.security == linkSecurity::tls ? tlsPort : plainPort;
  return address;
}

std::string gatewayAddress::text() const {
  const bool ipv6 = host.find(':') != std::string::npos;
  return std::string(security == linkSecurity::tls ? "ircs://" : "irc://") + (ipv6 ? "[" + host + "]" : host) + ":" +
         std::to_string(port);
}
