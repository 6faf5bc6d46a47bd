// The gateway's notices about one IM account: it logged in, hit an error, signed off, failed to
// log in, or will try again by itself; and which of the user's account records such a notice is
// about.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/accountRecord.h"

enum class accountEvent {
  loggedIn,      // "MSN - Logged in", "jabber - Logging in: Logged in"
  connecting,    // "jabber - Logging in: Connecting": an attempt starts (the user's or the gateway's)
  signedOff,     // "jabber - Signing off..", "jabber - Logging in: Signing off.."
  loginFailed,   // "jabber - Login error: Authentication failure", "jabber - Logging in: Illegal port number"
  failed,        // "jabber - Error: Stream error: system-shutdown: Received SIGTERM" (its sign-off follows)
  reconnecting,  // "jabber - Reconnecting in 5 seconds..": the gateway switches it on again itself
};

struct accountNotice {
  // The word before the " - ": an account tag of the older gateway ("MSN"), or the current
  // gateway's own tag of the account ("jabber2"), which is the protocol's name instead while the
  // user has only one account of that protocol.
  std::string tag;
  accountEvent event = accountEvent::loggedIn;
  // The older gateway's "<TAG> - Logged in", whose tag is compared with the records' tags exactly.
  bool olderGateway = false;
  // What went wrong, for loginFailed and failed: the gateway's text, without formatting or
  // control bytes and at most reasonLimit bytes (cut at a character's start).
  std::string reason;
  // For reconnecting: the seconds the gateway waits.
  uint32_t seconds = 0;

  bool operator==(const accountNotice&) const = default;
};

// Longer reasons are cut: the screen shows a line of them, and a server's text has no bound.
inline constexpr size_t reasonLimit = 160;

// Only "<tag> - <state>" with exactly one blank on each side of the '-' and a tag of 1 to 64
// printable bytes without a blank or quote; the state is one of the texts above, byte for byte
// ("Reconnecting in <1 to 6 digits> seconds.."). Nothing for any other text, the later progress
// notices ("jabber - Logging in: Authentication finished") included.
std::optional<accountNotice> parseAccountNotice(std::string_view text);

// A reason for which switching the account on again cannot help until the user changes
// something: a wrong password, a setting the gateway or server refuses, or the same account
// logged in from another place (switching on would throw that one out, and it would do the same).
bool reasonNeedsTheUser(std::string_view reason);

// The positions of the records a notice is about. An older notice names the records whose tag
// equals its tag. A current notice names the records the gateway listed under that tag; when
// none carries it, the notice names its protocol ("jabber" for the only jabber account, whatever
// its tag, or for records added here that the list has not tagged yet), so it names the records
// whose tag equals it in any case, and XMPP records for "jabber".
std::vector<size_t> accountsNamedBy(const accountNotice& notice, const std::vector<accountRecord>& accounts);
