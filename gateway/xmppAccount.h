// An XMPP account as the gateway is told about it: the "account add jabber" command, the settings
// sent once the gateway has named the new account, and the rules that keep typed text from
// changing those commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/accountRecord.h"

// The tag of the records this client adds for XMPP accounts; the status panel draws them with
// the XMPP icon ("xmpp", "xmpp_bw").
inline constexpr const char* xmppRecordTag = "XMPP";

// The record tag of a jabber account, whichever way it became known (the GTalk or XMPP form, or
// either gateway's account list), so that its icon is the same: "JABBER" (the GTalk icon) for an
// address on the GTalk mail domain, else xmppRecordTag.
std::string jabberRecordTag(std::string_view handle);

struct xmppAccountPlan {
  // "account add jabber <address> <password>", each typed value quoted as the gateway needs.
  std::string addCommand;
  // "set server ...", "set port ...", "set tls false": sent as "account <tag> <setting>" once the
  // gateway has said which tag it gave the account.
  std::vector<std::string> settings;
  accountRecord record;
};

// One argument of a gateway command: as it is when it holds no blank and no quote; otherwise in
// double quotes, or in single quotes when it holds a double quote. None when it cannot be sent
// unchanged: empty, a control character, or both kinds of quote together with a blank (the
// gateway's quoting has no escape).
std::optional<std::string> gatewayArgument(std::string_view text);

// 127.0.0.0/8 written as four decimal numbers, "::1" (bracketed or not) and "localhost".
bool isLoopbackHost(std::string_view host);

// The commands for address (user@domain), password and an optional server ("host" or
// "host:port", "[v6]:port"). Without a server, a loopback domain is still given as the server,
// so the gateway connects straight to it instead of looking its domain up. TLS is switched off
// only when the host connected to is loopback. None when a value is refused: an address without
// exactly one '@' between non-empty parts or with characters an XMPP address cannot hold, a
// password that cannot be quoted, a server that is not a host name or address, a port outside
// 1-65535.
std::optional<xmppAccountPlan> makeXmppAccountPlan(std::string_view address, std::string_view password,
                                                   std::string_view server);

// The tag in root's "Account successfully added with tag <tag>", when it is one word.
std::optional<std::string> addedAccountTag(std::string_view text);

// Root's answers that refuse an account command or report that an account could not log in:
// "Unknown protocol", "Could not find account `x'.", "<tag> - Login error: ...",
// "<tag> - Logging in: Illegal port number", "This setting can only be changed when the account
// is off-line", "Invalid account", "Not enough parameters given".
bool isAccountRefusal(std::string_view text);
