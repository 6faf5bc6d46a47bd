// The gateway's notices about an account: the strict reading of their lines, the reasons only
// the user can mend, and the records a notice names.
#include "gateway/accountNotice.h"

#include <algorithm>
#include <cctype>

#include "gateway/ircFormatting.h"
#include "gateway/xmppAccount.h"
#include "text/textConversions.h"

namespace {

// A notice reads "<tag> - <state>", as in "jabber - Logging in: Connecting".
constexpr std::string_view separator = " - ";
constexpr std::string_view loginErrorPrefix = "Login error: ";
constexpr std::string_view errorPrefix = "Error: ";
constexpr std::string_view reconnectPrefix = "Reconnecting in ";
constexpr std::string_view reconnectSuffix = " seconds..";
constexpr size_t tagLimit = 64;

// Printable ASCII other than the space and the three quote marks.
bool isTagByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > 0x20 && u < 0x7F && c != '"' && c != '\'' && c != '`';
}

// The gateway's words without formatting or control bytes, cut to reasonLimit at a character's
// first byte.
std::string cleanReason(std::string_view text) {
  std::string out;
  // Bytes of 0x80 and above are kept, so UTF-8 text passes through.
  for (char c : withoutFormatting(text)) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) out += c;
  }
  if (out.size() > reasonLimit) {
    // out[cut] is the first byte dropped; while it is a UTF-8 continuation byte (10xxxxxx) the cut
    // steps back. If it is the second byte of a two-byte character, the cut moves back one and the
    // whole character goes.
    size_t cut = reasonLimit;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

std::optional<uint32_t> reconnectSeconds(std::string_view state) {
  if (!state.starts_with(reconnectPrefix) || !state.ends_with(reconnectSuffix)) return std::nullopt;
  // "Reconnecting in 15 seconds.." leaves "15", read as 15.
  const std::string_view digits =
      state.substr(reconnectPrefix.size(), state.size() - reconnectPrefix.size() - reconnectSuffix.size());
  // At most six digits, so the value stays below 1000000 and fits uint32_t; the checks also keep
  // stoul from being given an empty or non-digit string.
  if (digits.empty() || digits.size() > 6 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(std::stoul(std::string(digits)));
}

}  // namespace

std::optional<accountNotice> parseAccountNotice(std::string_view text) {
  const size_t dash = text.find(separator);
  // A dash at 0 means an empty tag; the tag may have at most tagLimit bytes.
  if (dash == 0 || dash == std::string_view::npos || dash > tagLimit) return std::nullopt;
  const std::string_view tag = text.substr(0, dash);
  if (!std::all_of(tag.begin(), tag.end(), isTagByte)) return std::nullopt;
  const std::string_view state = text.substr(dash + separator.size());
  accountNotice notice;
  notice.tag = std::string(tag);
  if (state == "Logged in") {
    // A bare "Logged in" keeps the default loggedIn event and marks the notice as coming from an
    // older gateway, which changes how accountsNamedBy matches records.
    notice.olderGateway = true;
  } else if (state == "Logging in: Logged in") {
    // loggedIn, the default event
  } else if (state == "Logging in: Connecting") {
    notice.event = accountEvent::connecting;
  } else if (state == "Signing off.." || state == "Logging in: Signing off..") {
    notice.event = accountEvent::signedOff;
  } else if (state == "Logging in: Illegal port number") {
    notice.event = accountEvent::loginFailed;
    notice.reason = "Illegal port number";
  } else if (state.starts_with(loginErrorPrefix) && state.size() > loginErrorPrefix.size()) {
    notice.event = accountEvent::loginFailed;
    notice.reason = cleanReason(state.substr(loginErrorPrefix.size()));
  } else if (state.starts_with(errorPrefix) && state.size() > errorPrefix.size()) {
    notice.event = accountEvent::failed;
    notice.reason = cleanReason(state.substr(errorPrefix.size()));
  } else if (std::optional<uint32_t> seconds = reconnectSeconds(state)) {
    notice.event = accountEvent::reconnecting;
    notice.seconds = *seconds;
  } else {
    return std::nullopt;
  }
  return notice;
}

bool reasonNeedsTheUser(std::string_view reason) {
  for (std::string_view fixable : {"Authentication failure", "Illegal port number", "TLS is turned on",
                                   "Account and resource used from a different location",
                                   "Stream error: conflict", "Stream error: not-authorized"}) {
    // A prefix match, so a reason with more detail after these words still counts.
    if (reason.starts_with(fixable)) return true;
  }
  return false;
}

std::vector<size_t> accountsNamedBy(const accountNotice& notice, const std::vector<accountRecord>& accounts) {
  std::vector<size_t> named;
  // Appends the index of each record the matcher accepts, in list order.
  auto collect = [&](auto matches) {
    for (size_t i = 0; i < accounts.size(); ++i) {
      if (matches(accounts[i])) named.push_back(i);
    }
  };
  if (notice.olderGateway) {
    // Older gateway notices carry the record's own tag.
    collect([&](const accountRecord& account) { return account.tag == notice.tag; });
    return named;
  }
  collect([&](const accountRecord& account) { return account.gatewayTag == notice.tag; });
  // Only when no record has this gatewayTag are records matched by their tag, ignoring case:
  // notice tag "msn" then names every record tagged "MSN", and "jabber" also names records tagged
  // xmppRecordTag.
  if (named.empty()) {
    const bool jabber = compareIgnoreCase(notice.tag, "jabber") == 0;
    collect([&](const accountRecord& account) {
      return compareIgnoreCase(account.tag, notice.tag) == 0 || (jabber && account.tag == xmppRecordTag);
    });
  }
  return named;
}
