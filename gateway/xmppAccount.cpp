// Building the XMPP account commands and reading the gateway's answers to them.
#include "gateway/xmppAccount.h"

#include <algorithm>
#include <cctype>

#include "gateway/accountNotice.h"
#include "gateway/imServers.h"
#include "text/textConversions.h"

namespace {

// Bytes 0x00 to 0x1F and DEL; bytes of 0x80 and above, as in UTF-8 text, pass.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool hasAny(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

// Empty text is not all digits, so "host:" with nothing after the colon is refused.
bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// A host name of letters, digits, '-' and '.', or an IPv6 address of hex digits, ':' and '.'.
bool isHostText(std::string_view host, bool v6) {
  if (host.empty() || host.size() > 253) return false;
  return std::all_of(host.begin(), host.end(), [v6](char c) {
    const auto u = static_cast<unsigned char>(c);
    // The IPv6 form also lets '.' through, for an address ending in IPv4 notation.
    if (v6) return std::isxdigit(u) != 0 || c == ':' || c == '.';
    return std::isalnum(u) != 0 || c == '-' || c == '.';
  });
}

struct hostAndPort {
  std::string host;
  std::string port;  // empty: the gateway's default
};

// "host", "host:port", "[v6]", "[v6]:port" or a bare IPv6 address.
std::optional<hostAndPort> splitServer(std::string_view server) {
  hostAndPort out;
  std::string_view rest;
  bool v6 = false;
  if (server.starts_with('[')) {
    const size_t close = server.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    out.host = std::string(server.substr(1, close - 1));
    rest = server.substr(close + 1);
    v6 = true;
    // Only a port may follow the bracket: "[::1]:5222" passes, "[::1]x" does not; "[]" leaves an
    // empty host, which the host check refuses.
    if (!rest.empty() && !rest.starts_with(':')) return std::nullopt;
  } else if (std::count(server.begin(), server.end(), ':') > 1) {
    out.host = std::string(server);
    v6 = true;
  } else {
    const size_t colon = server.find(':');
    out.host = std::string(server.substr(0, colon));
    // rest keeps the colon; the port is read past it below.
    if (colon != std::string_view::npos) rest = server.substr(colon);
  }
  if (!isHostText(out.host, v6)) return std::nullopt;
  if (!rest.empty()) {
    out.port = std::string(rest.substr(1));
    // At most five digits keeps stoi in range; "0" and "65536" then fail the range check.
    if (!allDigits(out.port) || out.port.size() > 5) return std::nullopt;
    const int port = std::stoi(out.port);
    if (port < 1 || port > 65535) return std::nullopt;
  }
  return out;
}

// An XMPP address: one '@' between a non-empty user part and a domain, none of the characters
// an address cannot hold (which also keeps it free of anything the gateway would split at).
bool isXmppAddress(std::string_view address) {
  const size_t at = address.find('@');
  // Refuses a leading '@', none at all, or a second one; the host check then refuses an empty
  // domain, as in "me@".
  if (at == 0 || at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
  if (hasAny(address, " \"'&/:<>\\") || std::any_of(address.begin(), address.end(), isControl)) return false;
  return isHostText(address.substr(at + 1), false);
}

}  // namespace

std::string jabberRecordTag(std::string_view handle) {
  const size_t at = handle.rfind('@');
  // The last '@' is taken and the domain compared ignoring case.
  const bool gtalk = at != std::string_view::npos && compareIgnoreCase(handle.substr(at + 1), gtalkMailDomain) == 0;
  return gtalk ? "JABBER" : xmppRecordTag;
}

std::optional<std::string> gatewayArgument(std::string_view text) {
  if (text.empty() || std::any_of(text.begin(), text.end(), isControl)) return std::nullopt;
  // pass stays pass; my pass becomes "my pass"; say "hi" becomes 'say "hi"'; it's "x" holds both
  // quotes and gives none.
  if (!hasAny(text, " \"'")) return std::string(text);
  if (text.find('"') == std::string_view::npos) return "\"" + std::string(text) + "\"";
  if (text.find('\'') == std::string_view::npos) return "'" + std::string(text) + "'";
  return std::nullopt;
}

bool isLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  if (!host.starts_with("127.")) return false;
  int parts = 0;
  size_t start = 0;
  while (start <= host.size()) {
    const size_t dot = std::min(host.find('.', start), host.size());
    const std::string_view part = host.substr(start, dot - start);
    if (!allDigits(part) || part.size() > 3 || std::stoi(std::string(part)) > 255) return false;
    ++parts;
    start = dot + 1;
  }
  return parts == 4;
}

std::optional<xmppAccountPlan> makeXmppAccountPlan(std::string_view address, std::string_view password,
                                                   std::string_view server) {
  if (!isXmppAddress(address)) return std::nullopt;
  const std::optional<std::string> quotedPassword = gatewayArgument(password);
  if (!quotedPassword) return std::nullopt;
  xmppAccountPlan plan;
  plan.addCommand = "account add jabber " + std::string(address) + " " + *quotedPassword;
  std::optional<hostAndPort> target;
  if (!server.empty()) {
    target = splitServer(server);
    if (!target) return std::nullopt;
  } else if (const std::string_view domain = address.substr(address.find('@') + 1); isLoopbackHost(domain)) {
    target = hostAndPort{std::string(domain), ""};
  }
  if (target) {
    plan.settings.push_back("set server " + target->host);
    if (!target->port.empty()) plan.settings.push_back("set port " + target->port);
    // Decided from the host connected to, not from the address's domain; a bracketed "[::1]" is
    // stored as "::1", which still counts as loopback.
    if (isLoopbackHost(target->host)) plan.settings.push_back("set tls false");
  }
  plan.record = accountRecord{accountStatus::known, jabberRecordTag(address), std::string(address)};
  return plan;
}

std::optional<std::string> addedAccountTag(std::string_view text) {
  constexpr std::string_view prefix = "Account successfully added with tag ";
  if (!text.starts_with(prefix)) return std::nullopt;
  const std::string_view tag = text.substr(prefix.size());
  // The tag goes unquoted into "account <tag> <setting>" commands, so a blank, a quote, a control
  // byte or more than 64 bytes refuses it.
  if (tag.empty() || tag.size() > 64 || hasAny(tag, " \"'") || std::any_of(tag.begin(), tag.end(), isControl)) {
    return std::nullopt;
  }
  return std::string(tag);
}

bool isAccountRefusal(std::string_view text) {
  for (std::string_view refusal : {"Unknown protocol", "Could not find account", "Invalid account",
                                   "Not enough parameters given",
                                   "This setting can only be changed when the account is off-line"}) {
    // Prefix matching lets answers that go on after these words count, such as "Could not find
    // account `x'.".
    if (text.starts_with(refusal)) return true;
  }
  // Otherwise an account notice counts only when it reports a failed login.
  const std::optional<accountNotice> notice = parseAccountNotice(text);
  return notice && notice->event == accountEvent::loginFailed;
}
