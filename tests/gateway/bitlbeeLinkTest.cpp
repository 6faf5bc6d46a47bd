// The link to the gateway against a scripted gateway, on the test clock: a closed, reset or silent
// link is noticed and shown everywhere, the client logs in again after growing waits and gets its
// roster back with every conversation and unread mark, a refused password ends the attempts, and a
// stop check ends every blocking wait at once.
#include <chrono>

#include "tests/gateway/gatewayFixture.h"

namespace {

// Records what the connection line is told.
class recordingLinkListener : public linkListener {
 public:
  // Each text is kept in arrival order; last() gives an empty string both before anything was told
  // and after an empty text, so a test reading "" cannot tell those apart.
  void linkStateChanged(const std::string& text) override { told.push_back(text); }
  // Only the newest flag is kept, so a test sees whether the try-now choice is on offer right now:
  // set after a loss with a schedule or a take-over, cleared once logged in again.
  void tryNowOffered(bool isOffered) override { offered = isOffered; }
  std::string last() const { return told.empty() ? std::string() : told.back(); }
  std::vector<std::string> told;
  bool offered = false;
};

class recordingAccounts : public accountsListener {
 public:
  // Copies the list as handed over, so tests check the statuses as they were last shown, which may
  // differ from what gateway.accounts() holds at that moment.
  void notifyAccountChange(std::vector<accountRecord>& accounts) override { last = accounts; }
  std::vector<accountRecord> last;
};

// Every line the scripted gateway speaks as root starts with this prefix; a reply is the prefix,
// the text and "\r\n".
const std::string rootSays = ":root!root@localhost PRIVMSG &bitlbee :";

class linkTest : public gatewayTest {
 protected:
  // The base setup runs first; the fixed clock then starts at 100000 so time moves only through
  // advanceFixedClock; listeners and view are set before any login so no change is missed.
  void SetUp() override {
    gatewayTest::SetUp();
    platform::setFixedClock(100000);
    gateway.setLinkListener(&banner);
    gateway.setAccountsListener(&accountsShown);
    gateway.setContactsView(&view);
    // No chance in the waits, so that they are exactly 2, 4, 8 ... s.
    gateway.setReconnectChance([] { return 0u; });
  }

  // identify is accepted once, or at every login; the account list names the account lines, or the
  // one jabber account.
  void acceptIdentify(bool once, const std::vector<std::string>& accountLines = {" 0 (jabber): jabber, alice@localhost"}) {
    // With once true the acceptance is used up by one identify, so a later login needs another
    // call (see the take-over test); with false every return is accepted, which the growing-wait
    // test needs.
    server.reply("PRIVMSG &bitlbee :identify ", rootSays + "Password accepted, settings and accounts loaded\r\n", once);
    std::string list;
    // Each account line becomes its own root line, and the end marker always follows so the client
    // stops reading the list.
    for (const std::string& line : accountLines) list += rootSays + line + "\r\n";
    server.reply("PRIVMSG &bitlbee :account list", list + rootSays + "End of account list\r\n", once);
  }

  // Logged in, the accounts on, bob present with an unread message, carol present and shown.
  void session(bool acceptOnce = false) {
    acceptIdentify(acceptOnce);
    // "account on" brings the jabber account and bob back.
    server.reply("PRIVMSG &bitlbee :account on",
                 rootSays + "Trying to get all accounts connected...\r\n" + rootSays + "jabber - Logging in: Logged in\r\n" +
                     joinLine("bob") + voiceLine("bob"));
    // Only identify and the account list are answered at login; "account on" is sent separately
    // below, and its reply brings bob.
    login();
    ASSERT_EQ(gateway.currentLoginState(), loginState::loggedIn);
    // -1 asks for every account, as the two-account tests show by both accounts changing.
    gateway.accountOn(-1);
    // bob comes only with the reply to "account on", which later polls read; contact() may be null
    // until then, and the && keeps it from being dereferenced.
    ASSERT_TRUE(pollUntil([&] { return contact("bob") && contact("bob")->channelState == channelPresence::available; }));
    // carol's "hi" arrives before her conversation is selected; selecting it leaves bob's line as
    // the only unread one, so later checks expect unreadTotal 1.
    deliver(joinLine("carol") + privmsgLine("bob", "are you there?") + privmsgLine("carol", "hi"));
    gateway.selectConversation(1);  // carol's conversation on screen
    ASSERT_EQ(gateway.currentNick(), U"carol");
    ASSERT_TRUE(contact("bob")->unread);
    ASSERT_EQ(gateway.accounts().at(0).status, accountStatus::loggedIn);
  }

  // The pointer points into gateway.contacts(), so tests fetch it again after each poll instead of
  // keeping it; nullptr when no record has that nick.
  const contactRecord* contact(const std::string& nick) {
    for (const contactRecord& record : gateway.contacts()) {
      if (record.nick == fromUtf8(nick)) return &record;
    }
    return nullptr;
  }

  // Polls until the object has noticed that the link is gone.
  bool lostInTime() { return pollUntil([&] { return gateway.linkLost(); }); }

  // The state every loss must leave: both contacts marked left but with leaveTime 0 so none is
  // swept, bob's unread line kept, carol still on screen, each shown account back to known and no
  // client.
  void expectEverythingUnreachableButKept() {
    ASSERT_EQ(gateway.contacts().size(), 2u);
    for (const contactRecord& record : gateway.contacts()) {
      EXPECT_EQ(record.channelState, channelPresence::left) << toNarrow(record.nick) << " is not reachable";
      EXPECT_EQ(record.leaveTime, 0u) << toNarrow(record.nick) << " is not removed for that";
    }
    EXPECT_TRUE(contact("bob")->unread);
    EXPECT_EQ(gateway.unreadTotal(), 1);
    EXPECT_EQ(shownLines(contact("bob")->conversation), (std::vector<std::string>{"<green>bob: <black>are you there? "}));
    EXPECT_EQ(gateway.currentNick(), U"carol") << "the conversation on screen stays";
    for (const accountRecord& account : accountsShown.last) EXPECT_EQ(account.status, accountStatus::known) << account.name;
    EXPECT_EQ(gateway.client(), nullptr);
  }

  // Stores the details that let a lost link be tried again; the first test skips this and so
  // expects no second connection.
  void keepLoggedIn() { gateway.keepLoggedIn("127.0.0.1", server.port(), "me", "secret"); }

  recordingLinkListener banner;
  recordingAccounts accountsShown;
  recordingContactsView view;
};

}  // namespace

TEST_F(linkTest, a_closed_link_shows_everyone_unreachable_every_account_black_and_white_and_keeps_the_conversations) {
  ASSERT_NO_FATAL_FAILURE(session());
  // Before the loss the banner has nothing to say.
  EXPECT_EQ(banner.last(), "");
  server.closeClient();
  ASSERT_TRUE(lostInTime());
  expectEverythingUnreachableButKept();
  // Without keepLoggedIn there is no schedule, so the banner has no countdown.
  EXPECT_EQ(banner.last(), "Lost the connection to the gateway") << "without login details nothing is tried again";
  gateway.sendMessage(U"still there?");
  // A line typed while the link is down is still shown in the conversation, marked with "[…]" as
  // waiting.
  EXPECT_EQ(lastShownLine(contact("carol")->conversation), "[\u2026]<blue>me: <black>still there? ") << "waiting for the link";

  // Ten minutes on, with no link, the left contacts are still not removed and no reconnection is
  // made.
  platform::advanceFixedClock(600000);
  gateway.poll();
  EXPECT_EQ(gateway.contacts().size(), 2u) << "nobody is swept while the gateway is away";
  EXPECT_EQ(server.connections(), 1);
}

TEST_F(linkTest, the_client_logs_in_again_after_growing_waits_and_the_roster_returns_with_every_conversation) {
  keepLoggedIn();
  ASSERT_NO_FATAL_FAILURE(session());
  // Letting goodSessionMs pass makes this a good session, so the first wait is 2 s; the
  // growing-wait test has one-second sessions and starts at 4 s.
  platform::advanceFixedClock(reconnectSchedule::goodSessionMs);  // a good session
  // The first return is refused by a reset; the second gets through.
  server.closeClient().resetClient();
  ASSERT_TRUE(lostInTime());
  expectEverythingUnreachableButKept();
  EXPECT_EQ(banner.last(), "Lost the gateway. Trying again in 2 s");
  // 1001 ms into a 2000 ms wait leaves 999 ms, which the banner shows as "1 s".
  platform::advanceFixedClock(1001);
  gateway.poll();
  EXPECT_EQ(banner.last(), "Lost the gateway. Trying again in 1 s");
  EXPECT_EQ(server.connections(), 1);

  // 1001 + 999 = 2000 ms, so the wait ends exactly at this poll.
  platform::advanceFixedClock(999);
  gateway.poll();  // the attempt starts in this poll and fails in it or in the next ones
  ASSERT_TRUE(pollUntil([&] { return !gateway.loginAttemptRunning(); }));
  EXPECT_EQ(server.connections(), 2);
  EXPECT_TRUE(gateway.linkLost());
  // The reset attempt counts as one failure and doubles the wait from 2 s to 4 s.
  EXPECT_EQ(banner.last(), "Lost the gateway. Trying again in 4 s");
  EXPECT_EQ(gateway.reconnects().failedAttempts(), 1u);

  // 3999 ms is one short of the 4 s wait, so no third connection yet; the next 1 ms makes it due.
  platform::advanceFixedClock(3999);
  gateway.poll();
  EXPECT_EQ(server.connections(), 2);
  platform::advanceFixedClock(1);
  // Lines sent before the return are skipped, so only the return's own commands are compared.
  const size_t sentBefore = server.lines().size();
  gateway.poll();
  ASSERT_TRUE(pollUntil([&] { return !gateway.loginAttemptRunning(); }));
  EXPECT_EQ(server.connections(), 3);
  ASSERT_FALSE(gateway.linkLost()) << banner.last();
  EXPECT_EQ(banner.last(), "");
  EXPECT_TRUE(trace.contains("Logged into Bitlbee!"));
  ASSERT_TRUE(pollUntil([&] { return contact("bob")->channelState == channelPresence::available && gateway.accounts().at(0).status == accountStatus::loggedIn; }));

  std::vector<std::string> control;
  const std::vector<std::string> sent = server.lines();
  for (size_t i = sentBefore; i < sent.size(); ++i) {
    // rfind at position 0 is a prefix test: only commands to the control channel are kept.
    if (sent[i].rfind("PRIVMSG &bitlbee :", 0) == 0) control.push_back(sent[i]);
  }
  EXPECT_EQ(control, (std::vector<std::string>{"PRIVMSG &bitlbee :identify secret", "PRIVMSG &bitlbee :account list",
                                               "PRIVMSG &bitlbee :account on"}))
      << "identify, the account list and one 'account on', as at start-up";
  EXPECT_TRUE(contact("bob")->unread);
  EXPECT_EQ(gateway.unreadTotal(), 1);
  // The conversation keeps its old line and gets the usual came-online note, because the gateway's
  // voice line for bob comes in again.
  EXPECT_EQ(shownLines(contact("bob")->conversation),
            (std::vector<std::string>{"<green>bob: <black>are you there? ", "<grey>bob came online "}))
      << "the conversation is kept; the return is noted like any coming back";
  // The "account on" reply only brings bob back, so carol stays left.
  EXPECT_EQ(contact("carol")->channelState, channelPresence::left) << "carol has not come back";
  EXPECT_EQ(shownLines(contact("carol")->conversation), (std::vector<std::string>{"<green>carol: <black>hi "}));
  EXPECT_EQ(gateway.currentNick(), U"carol");
  EXPECT_EQ(accountsShown.last.at(0).status, accountStatus::loggedIn);
  EXPECT_EQ(gateway.reconnects().state(), reconnectState::online);
}

TEST_F(linkTest, a_quiet_link_is_asked_every_ten_seconds_and_a_silent_one_is_lost_twenty_seconds_after_its_last_byte) {
  keepLoggedIn();
  ASSERT_NO_FATAL_FAILURE(session());
  // A healthy gateway with nothing to say: a minute of silence, each keep-alive answered.
  for (int i = 0; i < 6; ++i) {
    const int pings = countLinesStartingWith(server.lines(), "PING LAG");
    platform::advanceFixedClock(linkWatch::quietBeforeAskingMs);
    gateway.poll();
    ASSERT_TRUE(pollUntil([&] { return countLinesStartingWith(server.lines(), "PING LAG") > pings; }));
    // The real sleep gives the PONG time to cross the socket; the fixed clock does not move for
    // that.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the PONG comes back
    gateway.poll();
    EXPECT_FALSE(gateway.linkLost());
  }
  EXPECT_EQ(countLinesStartingWith(server.lines(), "PING LAG"), 6) << "one short line per 10 s of silence";

  server.silenceClient();
  // Waiting for the script makes sure the server has gone silent before the last-heard time is
  // taken.
  ASSERT_TRUE(server.waitForScript());
  // The last PONG was read in the previous poll, so this moment counts as the last byte heard.
  const uint32_t lastHeard = platform::nowMs();
  platform::advanceFixedClock(linkWatch::quietBeforeAskingMs);
  gateway.poll();  // sends the keep-alive nobody answers
  // In total, quietBeforeAskingMs plus this step is silenceLimitMs - 1; with the 10 s and 20 s of
  // the test name that is 19999 ms, one short of the limit.
  platform::advanceFixedClock(linkWatch::silenceLimitMs - linkWatch::quietBeforeAskingMs - 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  gateway.poll();
  EXPECT_FALSE(gateway.linkLost()) << "just before the limit";
  platform::advanceFixedClock(1);
  gateway.poll();
  ASSERT_TRUE(gateway.linkLost());
  // The loss is noticed exactly at silenceLimitMs after the last byte, not later.
  EXPECT_EQ(platform::nowMs() - lastHeard, linkWatch::silenceLimitMs);
  expectEverythingUnreachableButKept();
  EXPECT_EQ(banner.last(), "Lost the gateway. Trying again in 2 s");
}

TEST_F(linkTest, a_reset_link_is_lost_and_what_the_user_sends_meanwhile_waits_for_the_return) {
  keepLoggedIn();
  ASSERT_NO_FATAL_FAILURE(session());
  server.resetClient();
  // The client must be gone on the server side, and the short sleep lets the reset reach the
  // client's socket before anything is sent.
  ASSERT_TRUE(server.waitForClientGone());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  gateway.sendMessage(U"hello?");  // the send fails on the reset connection
  // The line starts with the waiting mark "[", so a send on a reset socket is kept for later, not
  // reported as lost.
  EXPECT_EQ(lastShownLine(contact("carol")->conversation).rfind("[", 0), 0u) << "a mark, not \"not sent\"";
  ASSERT_TRUE(lostInTime());
  expectEverythingUnreachableButKept();
  gateway.sendMessage(U"anyone?");
  EXPECT_EQ(lastShownLine(contact("carol")->conversation), "[\u2026]<blue>me: <black>anyone? ");
  // Both the line that met the reset and the one typed after the loss stay queued.
  EXPECT_EQ(gateway.outgoing().size(), 2u) << "both lines wait to go out after the return";
}

TEST_F(linkTest, a_password_refused_on_return_ends_the_attempts_with_a_clear_message) {
  keepLoggedIn();
  // session(true) accepts identify once, so the refusal set just below answers the return.
  ASSERT_NO_FATAL_FAILURE(session(true));
  platform::advanceFixedClock(reconnectSchedule::goodSessionMs);
  server.reply("PRIVMSG &bitlbee :identify ", rootSays + "Incorrect password\r\n");
  server.closeClient();
  ASSERT_TRUE(lostInTime());
  // 2000 ms is the first wait after a good session.
  platform::advanceFixedClock(2000);
  gateway.poll();
  ASSERT_TRUE(pollUntil([&] { return !gateway.loginAttemptRunning(); }));
  EXPECT_EQ(server.connections(), 2);
  EXPECT_EQ(gateway.reconnects().state(), reconnectState::givenUp);
  EXPECT_EQ(banner.last(), "The gateway refused the password; not trying again");
  EXPECT_EQ(shownStatus(), "<red>The gateway refused the password for nick me ");
  // A refused return still says goodbye to the gateway.
  ASSERT_TRUE(server.waitForLine("QUIT :bai"));
  // An hour later there is still no new connection, and the link stays marked lost.
  platform::advanceFixedClock(3600000);
  gateway.poll();
  EXPECT_EQ(server.connections(), 2) << "no attempt after a refusal";
  EXPECT_TRUE(gateway.linkLost());
}

TEST_F(linkTest, the_question_about_a_session_still_open_is_answered_so_that_this_connection_takes_it_over) {
  // The identify answer carries the take-over question after the acceptance; the client must
  // answer yes before asking for the account list.
  server.reply("PRIVMSG &bitlbee :identify ",
               rootSays + "Password accepted, settings and accounts loaded\r\n" +
                   ":me!me@localhost MODE me :+R\r\n" + rootSays +
                   "New request: You're already connected to this server. Would you like to take over this session?\r\n" +
                   rootSays + "You can use the \x02yes\x02/\x02no\x02 commands to accept/reject this request.\r\n");
  server.reply("PRIVMSG &bitlbee :yes", rootSays + "You've successfully taken over your old session\r\n");
  server.reply("PRIVMSG &bitlbee :account list",
               rootSays + " 0 (jabber): jabber, alice@localhost\r\n" + rootSays +
                   " 1 (jabber2): jabber, carol@localhost (connected)\r\n" + rootSays + "End of account list\r\n",
               true);
  login();
  ASSERT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  EXPECT_EQ(controlLines(), (std::vector<std::string>{"PRIVMSG &bitlbee :identify secret", "PRIVMSG &bitlbee :yes",
                                                      "PRIVMSG &bitlbee :account list"}))
      << "yes goes out before the account list, so the list is the taken-over session's";
  ASSERT_EQ(gateway.accounts().size(), 2u);
  // The "jabber" protocol is shown as XMPP, the gateway's own tag jabber2 is kept, and
  // "(connected)" makes the account logged in at once.
  EXPECT_EQ(gateway.accounts().at(1), (accountRecord{accountStatus::loggedIn, "XMPP", "carol@localhost", "jabber2"}));
  gateway.accountOn(-1);
  EXPECT_EQ(gateway.accounts().at(1).status, accountStatus::loggedIn) << "an account logged in already is not marked as switching on";
  // The account that was not connected is switched on as usual.
  EXPECT_EQ(gateway.accounts().at(0).status, accountStatus::switchingOn);
}

TEST_F(linkTest, account_notices_follow_the_gateway_s_own_tags) {
  acceptIdentify(true, {" 0 (jabber): jabber, alice@localhost", " 1 (jabber2): jabber, carol@localhost"});
  login();
  ASSERT_EQ(gateway.accounts().size(), 2u);
  gateway.accountOn(-1);
  deliver(rootSays + "jabber2 - Logging in: Logged in\r\n");
  // Tags are matched whole: the notice for jabber2 does not touch the account tagged jabber.
  EXPECT_EQ(accountsShown.last.at(0).status, accountStatus::switchingOn) << "the first jabber account is not the second";
  EXPECT_EQ(accountsShown.last.at(1).status, accountStatus::loggedIn);
  deliver(rootSays + "jabber - Logging in: Logged in\r\n");
  EXPECT_EQ(accountsShown.last.at(0).status, accountStatus::loggedIn);
  deliver(rootSays + "jabber2 - Signing off..\r\n");
  EXPECT_EQ(accountsShown.last.at(1).status, accountStatus::known);
  EXPECT_EQ(accountsShown.last.at(0).status, accountStatus::loggedIn);
  deliver(rootSays + "jabber - Logging in: Connecting\r\n");
  EXPECT_EQ(accountsShown.last.at(0).status, accountStatus::switchingOn);
  deliver(rootSays + "jabber - Login error: Authentication failure\r\n");
  // A login error only records its reason and shows a red line; the status stays switchingOn until
  // the sign-off.
  EXPECT_EQ(accountsShown.last.at(0).status, accountStatus::switchingOn) << "off only with its sign-off";
  EXPECT_EQ(accountsShown.last.at(0).reason, "Authentication failure");
  EXPECT_EQ(shownStatus(), "<red>jabber - Login error: Authentication failure ");
  deliver(rootSays + "jabber - Logging in: Signing off..\r\n");
  // A sign-off that follows a login error marks the account failed.
  EXPECT_EQ(accountsShown.last.at(0).status, accountStatus::failed);
  EXPECT_EQ(accountsShown.last.at(1).status, accountStatus::known) << "the other account's sign-off was on purpose";
  EXPECT_EQ(shownStatus(), "<black>jabber - Logging in: Signing off.. ");
  // The sign-off notice is still passed to the channel callback like any root line.
  EXPECT_TRUE(trace.contains("channelMsgCallback(root, jabber2 - Signing off..)"));
}

namespace {

// A gateway that lets the client in as far as the step given, then never answers.
struct stoppedWait {
  // The case name, printed with each failed expectation.
  const char* what;
  const char* lastLine;  // the line after which the gateway falls silent
  // True when the attempt is a registration instead of a login.
  bool registering;
};

}  // namespace

TEST(linkStop, a_quit_during_each_wait_of_an_attempt_ends_it_at_once_and_says_goodbye_on_an_open_connection) {
  // One case for each blocking wait of an attempt; each stops the gateway right after a different
  // client line.
  const stoppedWait waits[] = {
      {"the welcome wait", "USER ", false},
      {"the wait for identify's answer", "PRIVMSG &bitlbee :identify ", false},
      {"the wait for the account list", "PRIVMSG &bitlbee :account list", false},
      {"the registration wait", "PRIVMSG &bitlbee :register ", true},
  };
  for (const stoppedWait& w : waits) {
    traceCapture trace;
    scriptedIrcServer server;
    ASSERT_TRUE(server.listening());
    // Only the welcome case leaves actAsGateway off, so the client stalls after its USER line; in
    // the other cases it gets further.
    if (std::string(w.lastLine) != "USER ") server.actAsGateway("me");
    // Only the account-list case answers identify, so that client gets as far as asking for the
    // list.
    if (std::string(w.lastLine) == "PRIVMSG &bitlbee :account list") {
      server.reply("PRIVMSG &bitlbee :identify ", rootSays + "Password accepted\r\n");
    }
    bitlbee gateway;
    if (w.registering) {
      gateway.registerNick("127.0.0.1", server.port(), "me", "secret");
    } else {
      gateway.login("127.0.0.1", server.port(), "me", "secret");
    }
    // The frames go on while the gateway is silent: every poll returns at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The loop runs until the server has seen the last line, or for 5 s of real time, and every
    // poll inside must return quickly.
    while (!server.waitForLine(w.lastLine, 0) && std::chrono::steady_clock::now() < end) {
      const auto before = std::chrono::steady_clock::now();
      gateway.poll();
      EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(16)) << w.what;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(server.waitForLine(w.lastLine, 0)) << w.what;
    // Twenty more polls let the client settle into the wait that the silent gateway never ends.
    for (int i = 0; i < 20; ++i) gateway.poll();
    ASSERT_TRUE(gateway.loginAttemptRunning()) << w.what;
    const auto asked = std::chrono::steady_clock::now();
    gateway.quit();
    // quit must end the attempt within 250 ms, although the gateway never answers.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(250)) << w.what;
    EXPECT_FALSE(gateway.loginAttemptRunning()) << w.what;
    EXPECT_EQ(gateway.currentLoginState(), loginState::notLoggedIn) << w.what;
    EXPECT_EQ(gateway.client(), nullptr) << w.what;
    // Even a stopped attempt says goodbye on the open connection.
    EXPECT_TRUE(server.waitForLine("QUIT :bai", 1000)) << w.what;
    for (const std::string& line : shownLines(gateway.statusText())) {
      // A quit by the user is not shown as a failure, so no red line may appear.
      EXPECT_EQ(line.find("<red>"), std::string::npos) << w.what << ": no failure shown, " << line;
    }
    // The user ended the attempt, so the link is not counted as lost.
    EXPECT_FALSE(gateway.linkLost()) << w.what;
  }
}

TEST_F(linkTest, the_take_over_question_is_answered_only_while_logging_in_and_only_from_root) {
  ASSERT_NO_FATAL_FAILURE(session());
  const std::string question =
      "New request: You're already connected to this server. Would you like to take over this session?";
  // Asked by root in the middle of a session, and quoted by a contact in the channel and in private.
  deliver(rootSays + question + "\r\n" + ":bob!bob@localhost PRIVMSG &bitlbee :me: " + question + "\r\n" +
          ":bob!bob@localhost PRIVMSG me :" + question + "\r\n");
  // None of the three lines makes the client answer yes: root asks outside a login, and bob only
  // quotes the question.
  EXPECT_EQ(countLinesStartingWith(controlLines(), "PRIVMSG &bitlbee :yes"), 0);
  // The keep-alive goes on as before.
  const int pings = countLinesStartingWith(server.lines(), "PING LAG");
  platform::advanceFixedClock(linkWatch::quietBeforeAskingMs);
  gateway.poll();
  // The keep-alive still goes out after the question, so the session was not disturbed.
  ASSERT_TRUE(pollUntil([&] { return countLinesStartingWith(server.lines(), "PING LAG") > pings; }));
  EXPECT_FALSE(gateway.linkLost());
}

TEST_F(linkTest, a_session_another_client_took_over_says_so_and_is_taken_back_only_at_the_user_s_word) {
  keepLoggedIn();
  ASSERT_NO_FATAL_FAILURE(session(true));
  // The ERROR line before the close tells the client why the link ends; its banner differs from a
  // plain loss.
  server.send("ERROR :Transferring session to a new connection\r\n");
  server.closeClient();
  ASSERT_TRUE(lostInTime());
  EXPECT_EQ(banner.last(), "Another client took over this session");
  EXPECT_TRUE(banner.offered) << "the user may take it back";
  expectEverythingUnreachableButKept();
  platform::advanceFixedClock(3600000);
  // Even an hour later, with polls, no connection is tried without the user.
  for (int i = 0; i < 5; ++i) gateway.poll();
  EXPECT_EQ(server.connections(), 1) << "no attempt of its own";

  // session(true) used up the first acceptance, so the return needs its own.
  acceptIdentify(true);
  gateway.tryNow();
  // tryNow starts the attempt at once, before any poll.
  EXPECT_TRUE(gateway.loginAttemptRunning());
  ASSERT_TRUE(pollUntil([&] { return !gateway.loginAttemptRunning(); }));
  EXPECT_EQ(server.connections(), 2);
  EXPECT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  EXPECT_EQ(banner.last(), "");
  EXPECT_FALSE(banner.offered);
}

TEST_F(linkTest, while_waiting_to_try_again_the_user_can_try_at_once) {
  keepLoggedIn();
  ASSERT_NO_FATAL_FAILURE(session());
  platform::advanceFixedClock(reconnectSchedule::goodSessionMs);
  server.closeClient();
  ASSERT_TRUE(lostInTime());
  EXPECT_EQ(banner.last(), "Lost the gateway. Trying again in 2 s");
  EXPECT_TRUE(banner.offered);
  // The 2 s wait has not passed; tryNow skips it.
  gateway.tryNow();  // no time has passed
  ASSERT_TRUE(pollUntil([&] { return !gateway.loginAttemptRunning(); }));
  EXPECT_EQ(server.connections(), 2);
  EXPECT_FALSE(gateway.linkLost());
  EXPECT_TRUE(trace.contains("Logged into Bitlbee!"));
  gateway.tryNow();
  // While logged in, tryNow and polls open no connection.
  for (int i = 0; i < 5; ++i) gateway.poll();
  EXPECT_EQ(server.connections(), 2) << "logged in: nothing to try";
}

TEST_F(linkTest, with_login_details_a_gateway_unreachable_at_the_first_login_is_tried_again_on_the_schedule) {
  keepLoggedIn();
  // The first connection is closed before the welcome; the second is answered.
  server.waitFor("USER ").closeClient();
  acceptIdentify(true);
  login();
  // login() returns with the attempt over and not logged in, and the banner speaks of an
  // unreachable gateway, not a lost one.
  EXPECT_EQ(gateway.currentLoginState(), loginState::notLoggedIn);
  EXPECT_TRUE(gateway.linkLost());
  EXPECT_EQ(banner.last(), "Gateway unreachable. Trying again in 2 s");
  EXPECT_TRUE(banner.offered);
  // 2000 ms is the first wait.
  platform::advanceFixedClock(2000);
  gateway.poll();
  ASSERT_TRUE(pollUntil([&] { return !gateway.loginAttemptRunning(); }));
  EXPECT_EQ(server.connections(), 2);
  EXPECT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  EXPECT_EQ(banner.last(), "");
  EXPECT_TRUE(trace.contains("Logged into Bitlbee!"));
  // After logging in on the return, the client also sends "account on".
  EXPECT_TRUE(server.waitForLine("PRIVMSG &bitlbee :account on"));
}

TEST_F(linkTest, a_gateway_that_accepts_the_login_and_drops_the_link_at_once_is_tried_after_growing_waits) {
  keepLoggedIn();
  // With once false every return is accepted.
  acceptIdentify(false);
  login();
  ASSERT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  std::vector<uint32_t> waits;
  for (int drop = 0; drop < 5; ++drop) {
    // One-second sessions are shorter than a good session, so the waits keep growing.
    platform::advanceFixedClock(1000);  // each session lasts a second
    server.closeClient();
    ASSERT_TRUE(lostInTime());
    waits.push_back(gateway.reconnects().currentWaitMs());
    platform::advanceFixedClock(gateway.reconnects().currentWaitMs());
    gateway.poll();
    ASSERT_TRUE(pollUntil([&] { return !gateway.loginAttemptRunning(); }));
    ASSERT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  }
  // Doubling from 4 s gives 4000, 8000, 16000 and 32000; the fifth would be 64000 but is held at
  // 60000.
  EXPECT_EQ(waits, (std::vector<uint32_t>{4000, 8000, 16000, 32000, 60000}));
  // One first connection plus five returns.
  EXPECT_EQ(server.connections(), 6);
}
