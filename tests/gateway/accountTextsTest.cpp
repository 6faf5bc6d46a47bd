// The account commands and the gateway's account texts, without a connection.
#include <gtest/gtest.h>

#include "gateway/accountAddCommand.h"
#include "gateway/accountListLine.h"
#include "gateway/imServers.h"

TEST(accountListLine, lines_of_the_account_list_give_records_or_nothing) {
  struct row {
    const char* what;
    std::string text;
    std::optional<accountRecord> expected;
  };
  const row rows[] = {
      {"three words", "0. MSN, mary", accountRecord{0, "MSN", "mary"}},
      {"four words", "3. JABBER, joe@gmail.com (connected)", accountRecord{0, "JABBER", "joe@gmail.com"}},
      {"OSCAR on the ICQ host is ICQ", std::string("1. OSCAR, 777 on ") + icqLoginHost, accountRecord{0, "ICQ", "777"}},
      {"OSCAR on another host is AIM", "2. OSCAR, aimname on otherhost (connected)", accountRecord{0, "TOC", "aimname"}},
      {"two words", "Account list:", std::nullopt},
      {"seven words", "0. MSN, mary on a b c", std::nullopt},
      {"five words but not OSCAR", std::string("1. MSN, 777 on ") + icqLoginHost, std::nullopt},
      {"six words but not OSCAR", "1. YAHOO, x on host (connected)", std::nullopt},
      {"no dot after the number", "0 MSN, mary", std::nullopt},
      {"no comma after the tag", "0. MSN mary", std::nullopt},
      {"the gateway's newer layout", " 0 (jabber): jabber, alice@localhost", std::nullopt},
  };
  for (const row& r : rows) EXPECT_EQ(parseAccountListLine(r.text), r.expected) << r.what;
}

TEST(accountListLine, log_in_notices_name_their_tag) {
  struct row {
    const char* what;
    const char* text;
    std::optional<std::string> tag;
  };
  const row rows[] = {
      {"a log-in notice", "MSN - Logged in", "MSN"},
      {"a progress notice", "MSN - Logging in", std::nullopt},
      {"the first '-' is the last byte", "MSN -", std::nullopt},
      {"one byte after the '-'", "MSN -x", std::nullopt},
      {"no '-'", "Logged in", std::nullopt},
      {"no blank before the '-'", "JABBER-xLogged in", "JABBER-xLogged"},
      {"something after Logged in", "MSN - Logged in now", std::nullopt},
  };
  for (const row& r : rows) EXPECT_EQ(logInNoticeTag(r.text), r.tag) << r.what;
}

TEST(accountAddCommand, each_type_names_its_network_server_and_record) {
  struct row {
    int32_t type;
    std::string command;
    accountRecord record;
  };
  const row rows[] = {
      {0, "account add oscar u p login.oscar.aol.com", {0, "TOC", "u"}},
      {1, "account add oscar u p login.icq.com", {0, "ICQ", "u"}},
      {2, "account add msn u p", {0, "MSN", "u"}},
      {3, "account add jabber u@gmail.com p talk.google.com:5223:ssl", {0, "JABBER", "u@gmail.com"}},
      {4, "account add yahoo u p", {0, "YAHOO", "u"}},
  };
  for (const row& r : rows) {
    std::optional<accountAddCommand> add = makeAccountAddCommand(r.type, "u", "p");
    ASSERT_TRUE(add.has_value()) << r.type;
    EXPECT_EQ(add->command, r.command);
    EXPECT_EQ(add->record, r.record);
  }
  EXPECT_FALSE(makeAccountAddCommand(5, "u", "p").has_value());
  EXPECT_FALSE(makeAccountAddCommand(-1, "u", "p").has_value());
}
