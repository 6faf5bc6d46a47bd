// The gateway's notices about one IM account: it logged in, signed off, or failed to log in;
// and which of the user's account records such a notice is about.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/accountRecord.h"

enum class accountEvent {
  loggedIn,     // "MSN - Logged in", "jabber - Logging in: Logged in"
  signedOff,    // "jabber - Signing off..", "jabber - Logging in: Signing off.."
  loginFailed,  // "jabber - Login error: Authentication failure"
};

struct accountNotice {
  // The word before the " - ": an account tag of the older gateway ("MSN"), or the current
  // gateway's own tag of the account ("jabber2"), which is the protocol's name instead while the
  // user has only one account of that protocol.
  std::string tag;
  accountEvent event = accountEvent::loggedIn;
  // The older gateway's "<TAG> - Logged in", whose tag is compared with the records' tags exactly.
  bool olderGateway = false;
  // What went wrong, for loginFailed: the text after "Login error: ".
  std::string reason;

  bool operator==(const accountNotice&) const = default;
};

// The tag is the text up to its first blank; the event is read from the second byte after the
// first '-' on. Nothing for any other text, progress notices ("jabber - Logging in: Connecting")
// and errors after a log-in ("jabber - Error: ...") included.
std::optional<accountNotice> parseAccountNotice(std::string_view text);

// The positions of the records a notice is about. An older notice names the records whose tag
// equals its tag. A current notice names the records the gateway listed under that tag; when
// none carries it, the notice names its protocol ("jabber" for the only jabber account, whatever
// its tag, or for records added here that the list has not tagged yet), so it names the records
// whose tag equals it in any case.
std::vector<size_t> accountsNamedBy(const accountNotice& notice, const std::vector<accountRecord>& accounts);
