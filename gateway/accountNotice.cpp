// The gateway's log-in, sign-off and log-in error notices of an account.
#include "gateway/accountNotice.h"

#include "text/textConversions.h"

namespace {

constexpr std::string_view loginErrorPrefix = "Login error: ";

}  // namespace

std::optional<accountNotice> parseAccountNotice(std::string_view text) {
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos || dash + 2 > text.size()) return std::nullopt;
  const std::string_view state = text.substr(dash + 2);
  accountNotice notice;
  notice.tag = std::string(text.substr(0, text.find(' ')));
  if (state == "Logged in") {
    notice.olderGateway = true;
  } else if (state == "Logging in: Logged in") {
    // loggedIn, the default event
  } else if (state == "Signing off.." || state == "Logging in: Signing off..") {
    notice.event = accountEvent::signedOff;
  } else if (state.starts_with(loginErrorPrefix)) {
    notice.event = accountEvent::loginFailed;
    notice.reason = std::string(state.substr(loginErrorPrefix.size()));
  } else {
    return std::nullopt;
  }
  return notice;
}

std::vector<size_t> accountsNamedBy(const accountNotice& notice, const std::vector<accountRecord>& accounts) {
  std::vector<size_t> named;
  auto collect = [&](auto matches) {
    for (size_t i = 0; i < accounts.size(); ++i) {
      if (matches(accounts[i])) named.push_back(i);
    }
  };
  if (notice.olderGateway) {
    collect([&](const accountRecord& account) { return account.tag == notice.tag; });
    return named;
  }
  collect([&](const accountRecord& account) { return account.gatewayTag == notice.tag; });
  if (named.empty()) {
    collect([&](const accountRecord& account) { return compareIgnoreCase(account.tag, notice.tag) == 0; });
  }
  return named;
}
