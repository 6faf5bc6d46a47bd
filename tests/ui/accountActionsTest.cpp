// Which account the menu's R opens: every account that needs care is reached in turn, whatever its
// place in the list.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ui/accountActions.h"

namespace {

// An empty gatewayTag stands for an account the gateway has not named.
accountRecord account(accountStatus status, const char* gatewayTag = "jabber") {
  return accountRecord(status, "JABBER", "someone@example.test", gatewayTag);
}

// after is the place opened last, nullopt before any; expected is the place R should open, nullopt
// when none qualifies.
struct careRow {
  const char* why;
  std::vector<accountRecord> accounts;
  std::optional<size_t> after;
  std::optional<size_t> expected;
};

}  // namespace

TEST(accountActions, r_goes_on_to_the_next_account_that_needs_care_and_wraps_around) {
  const accountRecord in = account(accountStatus::loggedIn), off = account(accountStatus::off),
                      failed = account(accountStatus::failed), unlisted = account(accountStatus::failed, "");
  // Accounts that are off or failed need care; the search begins after the last opened place and
  // wraps, so a lone one comes back again, and a place past the list's end, 5 of two, restarts at
  // 0.
  const careRow rows[] = {
      {"no account", {}, std::nullopt, std::nullopt},
      {"all logged in", {in, in}, std::nullopt, std::nullopt},
      {"the first that needs care", {in, off, failed}, std::nullopt, 1},
      {"the one after the last opened", {in, off, failed}, 1, 2},
      {"wraps around past the end", {off, in, failed}, 2, 0},
      {"the only one again", {in, failed, in}, 1, 1},
      {"an account the gateway has not named cannot be acted on", {unlisted, in}, std::nullopt, std::nullopt},
      {"a last opened place past a shortened list starts again at the top", {failed, in}, 5, 0},
  };
  for (const careRow& row : rows) {
    SCOPED_TRACE(row.why);
    // Each row is checked on its own; nothing carries over from the row before.
    EXPECT_EQ(accountActions::accountNeedingCare(row.accounts, row.after), row.expected);
  }
}
