// IM account commands, the account list read at login and log-in notices, against a scripted gateway.
#include "tests/gateway/gatewayFixture.h"

namespace {

// The listener counts its calls and copies the list it was given, so tests can check both how
// often it was told and what it was told last.
class recordingListener : public accountsListener {
 public:
  void notifyAccountChange(std::vector<accountRecord>& accounts) override {
    ++notifications;
    // The parameter is a non-const reference to gateway state; copying keeps the list exactly as
    // it was at the moment of the call.
    last = accounts;
  }
  int notifications = 0;
  std::vector<accountRecord> last;
};

}  // namespace

// The fixture registers its own listener before each login, so the list read at login is already
// reported to it.
class accountsTest : public gatewayTest {
 protected:
  // The given lines are scripted as the gateway's answers after identification, in order; an empty
  // list simulates a gateway with no accounts.
  void loginWithAccounts(const std::vector<std::string>& lines) {
    gateway.setAccountsListener(&listener);
    answerIdentify("Password accepted", lines);
    login();
    ASSERT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  }
  // The control lines sent after the last one starting with "PRIVMSG &bitlbee :account list".
  std::vector<std::string> commandsSinceLogin() {
    // The result is the suffix of the control lines after the last one that starts an account
    // list. Each kept line has the 18-byte "PRIVMSG &bitlbee :" prefix cut off. rfind(..., 0) == 0
    // is a starts-with test.
    std::vector<std::string> all = controlLines();
    std::vector<std::string> out;
    for (const std::string& line : all) {
      if (line.rfind("PRIVMSG &bitlbee :account list", 0) == 0) out.clear();
      else out.push_back(line.substr(std::string("PRIVMSG &bitlbee :").size()));
    }
    return out;
  }
  recordingListener listener;
};

// "3. YAHOO, y on otherhost x" has six words but is not OSCAR, so it is dropped along with the
// header. The four remaining records arrive in one notification, not one per line.
TEST_F(accountsTest, the_account_list_at_login_fills_the_records_and_tells_the_listener_once) {
  loginWithAccounts({"Account list:", "0. MSN, mary", std::string("1. OSCAR, 777 on ") + icqLoginHost,
                     "2. OSCAR, aimname on otherhost (connected)", "3. YAHOO, y on otherhost x",
                     "4. JABBER, joe@gmail.com (connected)"});
  std::vector<accountRecord> expected{
      {accountStatus::known, "MSN", "mary"}, {accountStatus::known, "ICQ", "777"}, {accountStatus::known, "TOC", "aimname"}, {accountStatus::known, "JABBER", "joe@gmail.com"}};
  EXPECT_EQ(gateway.accounts(), expected);
  EXPECT_EQ(listener.notifications, 1);
  EXPECT_EQ(listener.last, expected);
}

// In every row, addAccount ends with "account on" and "save". Type 0 sends "account on" twice.
// Type 7, which is no known type, appends nothing but still sends both commands and still notifies
// once.
TEST_F(accountsTest, add_account_sends_its_commands_in_order_appends_and_notifies_once_per_type) {
  struct row {
    int32_t type;
    std::vector<std::string> commands;
    std::vector<accountRecord> appended;
  };
  const std::string oscarServer = "account oscar(u) set server ";
  const std::string gtalk = std::string("jabber(u@") + gtalkMailDomain + ")";
  const row rows[] = {
      {0, {"account add oscar u p", oscarServer + aimLoginHost, "account on", "account on", "save"}, {{accountStatus::known, "TOC", "u"}}},
      {1, {"account add oscar u p", oscarServer + icqLoginHost, "account on", "save"}, {{accountStatus::known, "ICQ", "u"}}},
      {2, {"account add msn u p", "account on", "save"}, {{accountStatus::known, "MSN", "u"}}},
      {3,
       {std::string("account add jabber u@") + gtalkMailDomain + " p", "account " + gtalk + " set server " + gtalkServerHost,
        "account " + gtalk + " set port 5223", "account " + gtalk + " set ssl true", "account on", "save"},
       {{accountStatus::known, "JABBER", std::string("u@") + gtalkMailDomain}}},
      {4, {"account add yahoo u p", "account on", "save"}, {{accountStatus::known, "YAHOO", "u"}}},
      {7, {"account on", "save"}, {}},  // no such type: nothing is added
  };
  loginWithAccounts({});
  for (const row& r : rows) {
    // Counts are taken before each call so that each row checks only its own commands and
    // notification.
    size_t sentBefore = controlLines().size();
    int notifiedBefore = listener.notifications;
    std::vector<accountRecord> expected = gateway.accounts();
    expected.insert(expected.end(), r.appended.begin(), r.appended.end());
    gateway.addAccount(static_cast<accountType>(r.type), U"u", U"p");
    std::string lastCommand = "PRIVMSG &bitlbee :" + r.commands.back();
    // The lines reach the server only after addAccount returns, so the test polls until the
    // expected number has arrived.
    ASSERT_TRUE(pollUntil([&] { return controlLines().size() >= sentBefore + r.commands.size(); })) << r.type;
    std::vector<std::string> sent = controlLines();
    std::vector<std::string> commands;
    // 18 is the length of "PRIVMSG &bitlbee :".
    for (size_t i = sentBefore; i < sent.size(); ++i) commands.push_back(sent[i].substr(18));
    EXPECT_EQ(commands, r.commands) << "type " << r.type;
    EXPECT_EQ(gateway.accounts(), expected) << "type " << r.type;
    EXPECT_EQ(listener.notifications, notifiedBefore + 1) << "type " << r.type;
    EXPECT_EQ(listener.last, expected) << "type " << r.type;
  }
}

TEST_F(accountsTest, account_fields_cannot_start_a_second_irc_line) {
  loginWithAccounts({});
  gateway.addAccount(accountType::msn, U"eve\u010AQUIT :x", U"p\rJOIN #y");
  gateway.accountOn(-1);
  ASSERT_TRUE(server.waitForLine("PRIVMSG &bitlbee :account on"));
  // Two "account on" lines are expected: one from addAccount and one from accountOn(-1).
  ASSERT_TRUE(pollUntil([&] { return countLinesStartingWith(server.lines(), "PRIVMSG &bitlbee :save") == 1 &&
                                     countLinesStartingWith(server.lines(), "PRIVMSG &bitlbee :account on") == 2; }));
  for (const std::string& line : server.lines()) {
    EXPECT_NE(line.rfind("QUIT", 0), 0u) << line;
    EXPECT_NE(line.rfind("JOIN #y", 0), 0u) << line;
  }
  EXPECT_EQ(countLinesStartingWith(server.lines(), "PRIVMSG &bitlbee :account add msn eve QUIT :x p JOIN #y"), 1);
}

// accountOn(i) marks record i switchingOn and -1 marks all of them. An index outside the list, 9
// here, still sends "account 9 on" but marks nothing. Each call notifies, even when nothing
// changes: one notification at login plus three calls makes 4.
TEST_F(accountsTest, account_on_marks_one_record_or_all_and_notifies_before_sending) {
  loginWithAccounts({"0. MSN, mary", "1. YAHOO, yan", "2. JABBER, joe"});
  gateway.accountOn(1);
  // listener.last is read right after the call returns, so the notification must come before the
  // command is sent.
  EXPECT_EQ(listener.last[0].status, accountStatus::known);
  EXPECT_EQ(listener.last[1].status, accountStatus::switchingOn);
  EXPECT_EQ(listener.last[2].status, accountStatus::known);
  gateway.accountOn(9);
  EXPECT_EQ(gateway.accounts()[0].status, accountStatus::known) << "an index outside the list marks nothing";
  gateway.accountOn(-1);
  for (const accountRecord& account : gateway.accounts()) EXPECT_EQ(account.status, accountStatus::switchingOn);
  EXPECT_EQ(listener.notifications, 4);
  ASSERT_TRUE(pollUntil([&] { return commandsSinceLogin().size() == 3; }));
  EXPECT_EQ(commandsSinceLogin(), (std::vector<std::string>{"account 1 on", "account 9 on", "account on"}));
}

// A gateway that was never connected still records the account and notifies, but controlCommand
// reports false because nothing can be sent.
TEST_F(accountsTest, without_a_client_account_commands_are_not_sent_but_recorded) {
  bitlbee offline;
  offline.setAccountsListener(&listener);
  offline.addAccount(accountType::msn, U"mary", U"pw");
  EXPECT_EQ(offline.accounts(), (std::vector<accountRecord>{{accountStatus::known, "MSN", "mary"}}));
  EXPECT_EQ(listener.notifications, 1);
  EXPECT_FALSE(offline.controlCommand("save"));
}

// The older "MSN - Logging in" is not a notice that parses, so it is only shown and notifies
// nothing. "MSN - Logged in" marks every record whose protocol is MSN, here 0 and 2, with one
// notification. "YAHOO -" is shown but changes nothing. Shown status lines carry a colour tag and
// a trailing blank.
TEST_F(accountsTest, log_in_notices_mark_the_records_of_their_tag_and_are_shown) {
  loginWithAccounts({"0. MSN, mary", "1. YAHOO, yan", "2. MSN, max"});
  int notified = listener.notifications;
  deliver(std::string(root) + "MSN - Logging in\r\n");
  EXPECT_EQ(listener.notifications, notified);
  EXPECT_EQ(shownStatus(), "<black>MSN - Logging in ");
  deliver(std::string(root) + "MSN - Logged in\r\n");
  EXPECT_EQ(gateway.accounts()[0].status, accountStatus::loggedIn);
  EXPECT_EQ(gateway.accounts()[1].status, accountStatus::known);
  EXPECT_EQ(gateway.accounts()[2].status, accountStatus::loggedIn);
  EXPECT_EQ(listener.notifications, notified + 1);
  EXPECT_EQ(shownStatus(), "<black>MSN - Logged in ");
  deliver(std::string(root) + "YAHOO -\r\n");
  EXPECT_EQ(gateway.accounts()[1].status, accountStatus::known);
  EXPECT_EQ(listener.notifications, notified + 1);
  EXPECT_EQ(shownStatus(), "<black>YAHOO - ");
  // The same text from anybody but root is only shown.
  deliver(":bob!bob@localhost PRIVMSG &bitlbee :YAHOO - Logged in\r\n");
  EXPECT_EQ(gateway.accounts()[1].status, accountStatus::known);
  EXPECT_TRUE(trace.contains("channelMsgCallback(bob, YAHOO - Logged in)"));
}

// A progress notice changes nothing. The "Logged in" notice marks the record tagged jabber and
// leaves the untagged MSN record alone.
TEST_F(accountsTest, the_current_gateway_s_log_in_notice_marks_records_of_its_protocol_in_any_case) {
  loginWithAccounts({" 0 (jabber): jabber, alice@localhost", "0. MSN, mary"});
  int notified = listener.notifications;
  deliver(std::string(root) + "jabber - Logging in: Authenticated, requesting buddy list\r\n");
  EXPECT_EQ(listener.notifications, notified);
  deliver(std::string(root) + "jabber - Logging in: Logged in\r\n");
  EXPECT_EQ(gateway.accounts()[0].status, accountStatus::loggedIn);
  EXPECT_EQ(gateway.accounts()[1].status, accountStatus::known);
  EXPECT_EQ(listener.notifications, notified + 1);
  EXPECT_EQ(shownStatus(), "<black>jabber - Logging in: Logged in ");
}

// With listedAccountLimit + 5 lines, only the first listedAccountLimit are kept: for a limit of 8
// the list would stop at m7.
TEST_F(accountsTest, an_account_list_longer_than_the_limit_keeps_only_the_first_records) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < bitlbee::listedAccountLimit + 5; ++i) lines.push_back(std::to_string(i) + ". MSN, m" + std::to_string(i));
  loginWithAccounts(lines);
  ASSERT_EQ(gateway.accounts().size(), bitlbee::listedAccountLimit);
  EXPECT_EQ(gateway.accounts().back().name, "m" + std::to_string(bitlbee::listedAccountLimit - 1));
}

TEST_F(accountsTest, an_xmpp_account_is_set_up_under_the_tag_the_gateway_gives_it_and_logs_in) {
  loginWithAccounts({" 0 (jabber): jabber, bob@localhost"});
  int notified = listener.notifications;
  ASSERT_TRUE(gateway.addXmppAccount(U"alice@localhost", U"my pw", U"127.0.0.1:5222"));
  EXPECT_EQ(listener.notifications, notified + 1);
  EXPECT_EQ(gateway.accounts().back(), (accountRecord{accountStatus::known, "XMPP", "alice@localhost"}));
  ASSERT_TRUE(pollUntil([&] { return commandsSinceLogin().size() == 1; }));
  EXPECT_EQ(commandsSinceLogin(), (std::vector<std::string>{"account add jabber alice@localhost \"my pw\""}));
  // Nothing more is sent until the gateway names the account.
  deliver(std::string(root) + "Account successfully added with tag jabber2\r\n");
  const std::vector<std::string> expected{"account add jabber alice@localhost \"my pw\"",
                                          "account jabber2 set server 127.0.0.1",
                                          "account jabber2 set port 5222",
                                          "account jabber2 set tls false",
                                          "account jabber2 on",
                                          "save"};
  ASSERT_TRUE(pollUntil([&] { return commandsSinceLogin().size() == expected.size(); }));
  EXPECT_EQ(commandsSinceLogin(), expected);
  EXPECT_EQ(gateway.accounts().back(),
            (accountRecord{accountStatus::switchingOn, "XMPP", "alice@localhost", "jabber2"}));
  EXPECT_EQ(shownStatus(), "<black>Account successfully added with tag jabber2 ");
  // A second "added" answer (an account added by typing) sends nothing more.
  deliver(std::string(root) + "Account successfully added with tag jabber3\r\n");
  deliver(std::string(root) + "jabber2 - Logging in: Logged in\r\n");
  // The log-in names tag jabber2 exactly, so bob's record tagged jabber stays known.
  EXPECT_EQ(gateway.accounts()[0].status, accountStatus::known) << "bob's account is another one";
  EXPECT_EQ(gateway.accounts().back().status, accountStatus::loggedIn);
  EXPECT_EQ(commandsSinceLogin(), expected);
}

// Refusals and log-in errors are shown in red, progress in black. "Unknown protocol" is followed
// by a second red line that explains it.
TEST_F(accountsTest, refusals_and_login_errors_are_shown_in_red_and_unknown_protocols_explained) {
  loginWithAccounts({});
  gateway.addAccount(accountType::msn, U"mary", U"pw");
  deliver(std::string(root) + "Unknown protocol\r\n");
  const std::vector<std::string> shown = shownLines(gateway.statusText());
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[shown.size() - 2], "<red>Unknown protocol ");
  EXPECT_EQ(shown.back(), "<red>This network is not available at this gateway. ");
  deliver(std::string(root) + "jabber - Login error: Authentication failure\r\n");
  EXPECT_EQ(shownStatus(), "<red>jabber - Login error: Authentication failure ");
  deliver(std::string(root) + "jabber - Logging in: Connecting\r\n");
  EXPECT_EQ(shownStatus(), "<black>jabber - Logging in: Connecting ");
}

// After "Unknown protocol" the pending add is dropped, so a later "added" answer sends no
// settings. A blank in the handle or server, or a line break in the password, refuses the add:
// false is returned, no record is added, nothing is sent, and one red line is shown per refusal.
TEST_F(accountsTest, an_xmpp_account_the_gateway_refuses_sends_no_settings_and_hostile_input_sends_nothing) {
  loginWithAccounts({});
  ASSERT_TRUE(gateway.addXmppAccount(U"a@localhost", U"pw", U""));
  deliver(std::string(root) + "Unknown protocol\r\n");
  deliver(std::string(root) + "Account successfully added with tag jabber\r\n");
  EXPECT_EQ(commandsSinceLogin(), (std::vector<std::string>{"account add jabber a@localhost pw"}));

  const size_t accountsBefore = gateway.accounts().size();
  EXPECT_FALSE(gateway.addXmppAccount(U"a@localhost tls false", U"pw", U""));
  EXPECT_FALSE(gateway.addXmppAccount(U"a@example.org", U"pw\nQUIT", U""));
  EXPECT_FALSE(gateway.addXmppAccount(U"a@example.org", U"pw", U"10.0.0.1 tls false"));
  EXPECT_EQ(gateway.accounts().size(), accountsBefore);
  const std::vector<std::string> shown = shownLines(gateway.statusText());
  EXPECT_EQ(countLinesStartingWith(shown, "<red>This XMPP account cannot be added"), 3) << "once per refusal";
  // A save sent now must directly follow the single add, which proves the refused calls left
  // nothing queued.
  ASSERT_TRUE(gateway.controlCommand("save"));
  ASSERT_TRUE(pollUntil([&] { return commandsSinceLogin().size() == 2; }));
  EXPECT_EQ(commandsSinceLogin(), (std::vector<std::string>{"account add jabber a@localhost pw", "save"}));
}

// Each row starts with a "Logged in" notice. Because the plain sign-off row expects an empty
// reason, that log-in must also clear the last row's reason. A reason needing the user leaves the
// record failed, with no client retry. A transient one leaves it off, and the client waits only
// when the gateway announces no reconnect of its own. The first reason of a run is kept, and
// notices for another tag change nothing.
TEST_F(accountsTest, each_run_of_account_notices_leaves_the_state_and_reason_it_leads_to) {
  struct row {
    const char* what;
    std::vector<std::string> lines;
    accountStatus status;
    std::string reason;
    bool clientWaits;
  };
  const std::string shutdown = "jabber - Error: Stream error: system-shutdown: Received SIGTERM";
  const row rows[] = {
      {"the IM server went away and the gateway tries again",
       {shutdown, "jabber - Signing off..", "jabber - Reconnecting in 5 seconds.."},
       accountStatus::off, "Stream error: system-shutdown: Received SIGTERM", false},
      {"the IM server went away and the gateway gives up", {shutdown, "jabber - Signing off.."},
       accountStatus::off, "Stream error: system-shutdown: Received SIGTERM", true},
      {"nothing listens: the first reason stays",
       {"jabber - Logging in: Connecting", "jabber - Login error: Could not connect to server",
        "jabber - Logging in: Signing off..", "jabber - Login error: Short write() to server"},
       accountStatus::off, "Could not connect to server", true},
      {"a wrong password waits for the user",
       {"jabber - Logging in: Connecting", "jabber - Login error: Authentication failure",
        "jabber - Logging in: Signing off.."},
       accountStatus::failed, "Authentication failure", false},
      {"the same account logged in elsewhere waits for the user",
       {"jabber - Error: Account and resource used from a different location", "jabber - Signing off.."},
       accountStatus::failed, "Account and resource used from a different location", false},
      {"switched off on purpose", {"jabber - Signing off.."}, accountStatus::known, "", false},
      {"off, then back", {shutdown, "jabber - Signing off..", "jabber - Logging in: Connecting", "jabber - Logging in: Logged in"},
       accountStatus::loggedIn, "", false},
      {"a notice about another account", {"icq - Error: x", "icq - Signing off.."}, accountStatus::loggedIn, "", false},
  };
  loginWithAccounts({" 0 (jabber): jabber, alice@localhost (connected)"});
  for (const row& r : rows) {
    deliver(std::string(root) + "jabber - Logging in: Logged in\r\n");
    std::string bytes;
    for (const std::string& line : r.lines) bytes += root + line + "\r\n";
    deliver(bytes);
    const accountRecord& account = gateway.accounts().at(0);
    EXPECT_EQ(account.status, r.status) << r.what;
    EXPECT_EQ(account.reason, r.reason) << r.what;
    // accountRetryInMs has a value only when the client itself will switch the account on again.
    EXPECT_EQ(gateway.accountRetryInMs(0).has_value(), r.clientWaits) << r.what;
    // Every run must end with the listener holding the same list the gateway now has.
    EXPECT_EQ(listener.last, gateway.accounts()) << r.what;
  }
}

// The retry chance is pinned at 0 and the clock is frozen so the waits match the schedule exactly.
// One ms before firstWaitMs nothing is sent; at firstWaitMs "account jabber on" goes out and the
// record is switchingOn. A second failure doubles the wait. Once the account is logged in again
// there is no wait, and even 600000 ms later nothing more is sent.
TEST_F(accountsTest, an_account_the_gateway_gives_up_on_is_switched_on_again_after_growing_waits_until_it_logs_in) {
  gateway.setAccountRetryChance([] { return 0u; });
  loginWithAccounts({" 0 (jabber): jabber, alice@localhost (connected)"});
  // From here the clock moves only through advanceFixedClock, so each poll sees an exact time.
  platform::setFixedClock(platform::nowMs());
  const auto onCommands = [&] { return countLinesStartingWith(server.lines(), "PRIVMSG &bitlbee :account jabber on"); };
  deliver(std::string(root) + "jabber - Error: Stream error: system-shutdown\r\n" + root + "jabber - Signing off..\r\n");
  EXPECT_EQ(gateway.accountRetryInMs(0), reconnectSchedule::firstWaitMs);
  platform::advanceFixedClock(reconnectSchedule::firstWaitMs - 1);
  gateway.poll();
  EXPECT_EQ(gateway.accounts()[0].status, accountStatus::off);
  platform::advanceFixedClock(1);
  ASSERT_TRUE(pollUntil([&] { return onCommands() == 1; }));
  EXPECT_EQ(gateway.accounts()[0].status, accountStatus::switchingOn);
  // Still down: the next wait is twice as long.
  deliver(std::string(root) + "jabber - Logging in: Connecting\r\n" + root +
          "jabber - Login error: Could not connect to server\r\n" + root + "jabber - Logging in: Signing off..\r\n");
  EXPECT_EQ(gateway.accountRetryInMs(0), 2 * reconnectSchedule::firstWaitMs);
  platform::advanceFixedClock(2 * reconnectSchedule::firstWaitMs - 1);
  gateway.poll();
  EXPECT_EQ(onCommands(), 1);
  platform::advanceFixedClock(1);
  ASSERT_TRUE(pollUntil([&] { return onCommands() == 2; }));
  deliver(std::string(root) + "jabber - Logging in: Logged in\r\n");
  EXPECT_EQ(gateway.accounts()[0].status, accountStatus::loggedIn);
  EXPECT_FALSE(gateway.accountRetryInMs(0).has_value());
  platform::advanceFixedClock(600000);
  gateway.poll();
  EXPECT_EQ(onCommands(), 2) << "nothing more once it is back";
}

TEST_F(accountsTest, a_failed_account_is_switched_on_fixed_or_removed_under_its_tag) {
  loginWithAccounts({" 0 (jabber): jabber, alice@localhost", " 1 (jabber2): jabber, carol@localhost"});
  deliver(std::string(root) + "jabber2 - Login error: Authentication failure\r\n" + root +
          "jabber2 - Logging in: Signing off..\r\n");
  ASSERT_EQ(gateway.accounts()[1].status, accountStatus::failed);
  EXPECT_TRUE(gateway.switchAccountOnAgain(1));
  EXPECT_EQ(gateway.accounts()[1].status, accountStatus::switchingOn);
  EXPECT_FALSE(gateway.switchAccountOnAgain(2)) << "outside the list";
  EXPECT_FALSE(gateway.fixXmppAccount(1, U"carol@localhost", U"a\nb", U"")) << "a password that cannot be sent";
  EXPECT_TRUE(gateway.fixXmppAccount(1, U"carol@localhost", U"new pw", U"127.0.0.1:5224"));
  EXPECT_TRUE(gateway.removeAccount(0));
  ASSERT_TRUE(pollUntil([&] { return commandsSinceLogin().size() == 10; }));
  EXPECT_EQ(commandsSinceLogin(), (std::vector<std::string>{"account jabber2 on", "account jabber2 set username carol@localhost",
                                                            "account jabber2 set password \"new pw\"",
                                                            "account jabber2 set server 127.0.0.1",
                                                            "account jabber2 set port 5224", "account jabber2 set tls false",
                                                            "account jabber2 on", "save", "account jabber del", "save"}));
  EXPECT_EQ(gateway.accounts().size(), 2u) << "the record stays until the gateway has deleted the account";
  deliver(std::string(root) + "Account deleted\r\n");
  ASSERT_EQ(gateway.accounts().size(), 1u);
  EXPECT_EQ(gateway.accounts()[0].gatewayTag, "jabber2");
  EXPECT_EQ(listener.last, gateway.accounts());
}

TEST_F(accountsTest, an_xmpp_account_the_gateway_refuses_to_add_leaves_no_record) {
  loginWithAccounts({});
  ASSERT_TRUE(gateway.addXmppAccount(U"a@localhost", U"pw", U""));
  ASSERT_EQ(gateway.accounts().size(), 1u);
  deliver(std::string(root) + "Unknown protocol\r\n");
  EXPECT_TRUE(gateway.accounts().empty());
  EXPECT_TRUE(listener.last.empty());
}
