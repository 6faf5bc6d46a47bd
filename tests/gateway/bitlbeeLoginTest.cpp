// Logging in, registering, the keep-alive and a closed connection, against a scripted gateway.
#include <algorithm>
#include <chrono>

#include "tests/gateway/gatewayFixture.h"

using loginTest = gatewayTest;

TEST_F(loginTest, an_accepted_identify_reads_the_account_list_and_starts_the_keep_alive) {
  // A fixed clock keeps the keep-alive timing out of the way.
  platform::setFixedClock(5000);
  answerIdentify("Password accepted", {"0. MSN, mary"});
  login();
  EXPECT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  ASSERT_NE(gateway.client(), nullptr);
  EXPECT_EQ(gateway.ownNick(), U"me");
  // Only identify and the account list go out; no account is switched on by a plain login.
  EXPECT_EQ(controlLines(), (std::vector<std::string>{"PRIVMSG &bitlbee :identify secret",
                                                      "PRIVMSG &bitlbee :account list"}));
  ASSERT_EQ(gateway.accounts().size(), 1u);
  // "0. MSN, mary" gives tag MSN, name mary and status known.
  EXPECT_EQ(gateway.accounts()[0], (accountRecord{accountStatus::known, "MSN", "mary"}));
  // The members the IRC client knows, then the accounts read.
  std::vector<std::string> expected{"In Chan:", "root", "me"};
  auto inChan = std::find(trace.lines().begin(), trace.lines().end(), "In Chan:");
  ASSERT_NE(inChan, trace.lines().end());
  // The two members the IRC client knows are traced right after the "In Chan:" line.
  EXPECT_EQ(std::vector<std::string>(inChan, inChan + 3), expected);
  auto accounts = std::find(trace.lines().begin(), trace.lines().end(), "Accounts:");
  ASSERT_NE(accounts, trace.lines().end());
  // Check that a line follows before reading it.
  ASSERT_NE(accounts + 1, trace.lines().end());
  EXPECT_EQ(*(accounts + 1), "MSN mary");
}

TEST_F(loginTest, a_refused_identify_leaves_state_3_no_client_and_the_red_line_last) {
  answerIdentify("Incorrect Password");
  login();
  EXPECT_EQ(gateway.currentLoginState(), loginState::refused);
  EXPECT_EQ(gateway.client(), nullptr);
  EXPECT_EQ(shownStatus(), "<red>The gateway refused the password for nick me ");
  EXPECT_TRUE(server.waitForLine("QUIT :bai"));
  // After a refusal the account list is never asked for.
  EXPECT_EQ(countLinesStartingWith(controlLines(), "PRIVMSG &bitlbee :account list"), 0);
}

TEST_F(loginTest, a_gateway_that_never_answers_identify_counts_as_refused_after_the_time_limit) {
  // A short limit keeps the test quick; the scripted gateway has no identify answer here.
  gateway.setAnswerLimitMs(300);
  auto start = std::chrono::steady_clock::now();
  login();
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(gateway.currentLoginState(), loginState::refused);
  EXPECT_EQ(gateway.client(), nullptr);
  EXPECT_EQ(shownStatus(), "<red>Unable to connect: the gateway did not answer in time ");
  EXPECT_TRUE(server.waitForLine("QUIT :bai"));
  // The attempt waited at least the full limit and ended well before 5 s.
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST_F(loginTest, a_gateway_that_never_ends_the_account_list_counts_as_refused_after_the_time_limit) {
  gateway.setAnswerLimitMs(300);
  // identify is answered, but the account list never ends, so the second wait times out.
  server.reply("PRIVMSG &bitlbee :identify ", std::string(root) + "Password accepted\r\n");
  login();
  EXPECT_EQ(gateway.currentLoginState(), loginState::refused);
  EXPECT_EQ(gateway.client(), nullptr);
  EXPECT_EQ(shownStatus(), "<red>Unable to connect: the gateway did not answer in time ");
}

TEST_F(loginTest, a_gateway_that_keeps_sending_is_waited_for_and_only_its_silence_counts_against_the_limit) {
  gateway.setAnswerLimitMs(300);
  server.reply("PRIVMSG &bitlbee :identify ", std::string(root) + "Password accepted\r\n", true);
  // The account list line by line, 100 ms apart: three times the limit in all.
  std::vector<std::string> pieces;
  // Nine account lines and the end marker, 100 ms apart: about 1 s in all, more than three times
  // the 300 ms limit, yet each gap is under it.
  for (int i = 0; i < 9; ++i) pieces.push_back(root + std::to_string(i) + ". MSN, user" + std::to_string(i) + "\r\n");
  pieces.push_back(std::string(root) + "End of account list\r\n");
  server.waitFor("PRIVMSG &bitlbee :account list").sendPieces(pieces, 100);
  login();
  EXPECT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  // All nine lines came in, so the limit was restarted by each line instead of running from the
  // request.
  EXPECT_EQ(gateway.accounts().size(), 9u);
}

TEST_F(loginTest, a_connection_closed_during_the_wait_ends_it_at_once) {
  // A 60 s limit: only the close can end the wait within the 5 s checked below.
  gateway.setAnswerLimitMs(60000);
  server.waitFor("PRIVMSG &bitlbee :identify ").closeClient();
  auto start = std::chrono::steady_clock::now();
  login();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(gateway.currentLoginState(), loginState::refused);
  EXPECT_EQ(gateway.client(), nullptr);
  EXPECT_EQ(shownStatus(), "<red>Unable to connect: the connection was closed ");
  // The close is reported through the server callback.
  EXPECT_TRUE(trace.contains("serverCallback(2, Connection closed)"));
}

TEST_F(loginTest, login_while_logged_in_or_refused_does_nothing) {
  loginAccepted();
  // A second login while logged in opens no connection.
  login();
  EXPECT_EQ(server.connections(), 1);

  gateway.quit();
  ASSERT_TRUE(server.waitForClientGone());  // the scripted gateway serves one client at a time

  // A new object, so that its refused state is separate from the logged-in gateway.
  bitlbee refusedGateway;
  server.reply("PRIVMSG &bitlbee :identify wrong", std::string(root) + "Incorrect password\r\n");
  refusedGateway.login("127.0.0.1", server.port(), "me", "wrong");
  pollUntilAttemptEnds(refusedGateway);
  ASSERT_EQ(refusedGateway.currentLoginState(), loginState::refused);
  ASSERT_EQ(server.connections(), 2);
  // login after a refusal does nothing: no client and still two connections (compare
  // loginAfterRefusal at the end).
  refusedGateway.login("127.0.0.1", server.port(), "me", "secret");
  pollUntilAttemptEnds(refusedGateway);
  EXPECT_EQ(refusedGateway.client(), nullptr);
  EXPECT_EQ(server.connections(), 2);
}

TEST_F(loginTest, a_failed_connect_leaves_state_0_no_client_and_shows_the_error) {
  uint16_t unusedPort = 0;
  {
    // The server is destroyed at the end of this block, so nothing listens on its port any longer.
    scriptedIrcServer gone;
    unusedPort = gone.port();
  }
  gateway.login("127.0.0.1", unusedPort, "me", "secret");
  pollUntilAttemptEnds(gateway);
  EXPECT_EQ(gateway.currentLoginState(), loginState::notLoggedIn);
  EXPECT_EQ(gateway.client(), nullptr);
  // A failed connect is shown in black and leaves notLoggedIn, not refused.
  EXPECT_EQ(shownStatus(), "<black>Connect error ");
}

// The gateway is left to switch an account on again when its IM server went away, with waits that
// grow from 5 s to 5 minutes.
TEST_F(loginTest, an_accepted_registration_sends_the_five_settings_in_order_with_the_gateway_s_own_reconnect_on) {
  server.reply("PRIVMSG &bitlbee :register ", std::string(root) + "Password successfully changed\r\n");
  registerNick();
  EXPECT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  EXPECT_NE(gateway.client(), nullptr);
  ASSERT_TRUE(server.waitForLine("PRIVMSG &bitlbee :save"));
  // The five settings go out in this order between register and save.
  EXPECT_EQ(controlLines(), (std::vector<std::string>{
                                "PRIVMSG &bitlbee :register secret",
                                "PRIVMSG &bitlbee :set auto_connect false",
                                "PRIVMSG &bitlbee :set auto_reconnect true",
                                "PRIVMSG &bitlbee :set display_namechanges true",
                                "PRIVMSG &bitlbee :set auto_reconnect_delay 5*3<300",
                                "PRIVMSG &bitlbee :save",
                            }));
}

TEST_F(loginTest, a_refused_registration_can_be_repeated) {
  // The refusal answers one registration only, so the next one gets the acceptance set below.
  server.reply("PRIVMSG &bitlbee :register ", std::string(root) + "Nick is already registered\r\n", true);
  registerNick();
  EXPECT_EQ(gateway.currentLoginState(), loginState::refused);
  EXPECT_EQ(gateway.client(), nullptr);
  EXPECT_EQ(shownStatus(), "<red>Unable to create account, username may be taken ");
  // A refused registration sends no settings.
  EXPECT_EQ(countLinesStartingWith(controlLines(), "PRIVMSG &bitlbee :set "), 0);

  server.reply("PRIVMSG &bitlbee :register ", std::string(root) + "Password successfully changed\r\n");
  registerNick();
  EXPECT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  EXPECT_NE(gateway.client(), nullptr);
  // The repeat opens a new connection; the refusal had closed the first.
  EXPECT_EQ(server.connections(), 2);
  ASSERT_TRUE(server.waitForLine("PRIVMSG &bitlbee :save"));
  // save is sent once, only for the accepted registration.
  EXPECT_EQ(countLinesStartingWith(controlLines(), "PRIVMSG &bitlbee :save"), 1);
}

TEST_F(loginTest, a_registration_without_an_answer_ends_after_the_time_limit) {
  gateway.setAnswerLimitMs(300);
  registerNick();
  EXPECT_EQ(gateway.currentLoginState(), loginState::refused);
  EXPECT_EQ(gateway.client(), nullptr);
  EXPECT_EQ(shownStatus(), "<red>Unable to create account: the gateway did not answer in time ");
}

TEST_F(loginTest, the_keep_alive_asks_once_after_ten_seconds_of_silence_and_not_before) {
  // The clock starts at 1000, so the last byte is heard at 1000.
  platform::setFixedClock(1000);
  loginAccepted();  // the gateway's last byte came at 1000
  // 9999 ms of silence: polls must not ask yet.
  platform::advanceFixedClock(linkWatch::quietBeforeAskingMs - 1);
  for (int i = 0; i < 5; ++i) gateway.poll();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(countLinesStartingWith(server.lines(), "PING LAG123123123"), 0) << "9999 ms of silence is not yet 10 s";
  platform::advanceFixedClock(1);
  for (int i = 0; i < 5; ++i) gateway.poll();
  ASSERT_TRUE(server.waitForLine("PING LAG123123123"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Five more polls after asking send no second question.
  EXPECT_EQ(countLinesStartingWith(server.lines(), "PING LAG123123123"), 1) << "one question, however many polls";
  // The question is stamped at 1000 + quietBeforeAskingMs.
  EXPECT_EQ(gateway.client()->lastKeepAliveAt(), std::optional<uint32_t>(1000 + linkWatch::quietBeforeAskingMs));
}

TEST_F(loginTest, root_lines_during_the_account_list_are_swallowed_but_log_in_notices_are_shown) {
  // Only "0. MSN, mary" is an account line; the others are root lines inside the list.
  answerIdentify("Password accepted", {"Account list:", "something else entirely", "MSN - Logged in", "0. MSN, mary"});
  login();
  ASSERT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  EXPECT_EQ(shownLines(gateway.statusText()), (std::vector<std::string>{
      "<black>Resolving ", "<black>Resolved, Connecting ", "<black>Connected, Identifying ",
      // A real root greeting would come here; the scripted gateway sends none.
      "<black>MSN - Logged in "}));
  // A root line of no known kind inside the list is not passed on.
  EXPECT_FALSE(trace.contains("channelMsgCallback(root, something else entirely)"));
  EXPECT_TRUE(trace.contains("channelMsgCallback(root, MSN - Logged in)"));
  ASSERT_EQ(gateway.accounts().size(), 1u);
  EXPECT_EQ(gateway.accounts()[0].tag, "MSN");
}

TEST_F(loginTest, after_the_server_closes_the_client_is_dropped_and_poll_goes_on) {
  loginAccepted();
  server.closeClient();
  ASSERT_TRUE(pollUntil([&] { return gateway.client() == nullptr; }));
  EXPECT_EQ(shownStatus(), "<black>Connection closed ");
  // Without login details nothing is scheduled.
  EXPECT_EQ(gateway.currentLoginState(), loginState::notLoggedIn) << "without login details, not tried again";
  // A minute later a poll still makes no connection, and control commands are refused with no
  // client.
  platform::setFixedClock(platform::nowMs() + 60000);
  gateway.poll();
  EXPECT_FALSE(gateway.controlCommand("account list"));
}

TEST_F(loginTest, quit_sends_bai_and_drops_the_client_once) {
  loginAccepted();
  gateway.quit();
  EXPECT_EQ(gateway.client(), nullptr);
  // A second quit with no client must not send or break anything.
  gateway.quit();
  EXPECT_TRUE(server.waitForLine("QUIT :bai"));
  EXPECT_TRUE(server.waitForClientGone());
}

TEST_F(loginTest, the_progress_of_the_attempt_is_shown_while_the_polls_carry_it_on) {
  // What the status text holds after the start and after each poll that changed it: the frame
  // draws it in between.
  answerIdentify("Password accepted");
  gateway.login("127.0.0.1", server.port(), "me", "secret");
  EXPECT_TRUE(gateway.loginAttemptRunning());
  std::vector<std::string> seen;
  // A new entry is recorded only when the status text changed since the last one.
  const auto note = [&] {
    std::string lines;
    for (const std::string& line : shownLines(gateway.statusText())) lines += line + "|";
    if (seen.empty() || seen.back() != lines) seen.push_back(lines);
  };
  note();
  // Resolving and connecting are already shown before the first poll.
  EXPECT_EQ(seen.front().rfind("<black>Resolving |<black>Resolved, Connecting |", 0), 0u)
      << "shown before the first poll: " << seen.front();
  ASSERT_TRUE(pollUntil([&] {
    note();
    return !gateway.loginAttemptRunning();
  }));
  EXPECT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  // "Connected, Identifying" appears in the course of the polls and is the last line shown.
  EXPECT_EQ(seen.back(), "<black>Resolving |<black>Resolved, Connecting |<black>Connected, Identifying |");
}

TEST_F(loginTest, the_current_gateway_s_acceptance_reads_its_account_list_and_its_refusal_ends_the_attempt) {
  // A 3 s limit, but the 2 s bounds below show the answers ended the waits.
  gateway.setAnswerLimitMs(3000);
  answerIdentify("Password accepted, settings and accounts loaded",
                 {" 0 (jabber): jabber, alice@localhost (connected)", " 1 (jabber2): jabber, carol@localhost"});
  auto start = std::chrono::steady_clock::now();
  login();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "answered, not timed out";
  ASSERT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  EXPECT_EQ(gateway.accounts(),
            (std::vector<accountRecord>{{accountStatus::loggedIn, "XMPP", "alice@localhost", "jabber"},
                                        {accountStatus::known, "XMPP", "carol@localhost", "jabber2"}}))
      << "the gateway's tags are kept and a connected account is logged in at once";
  gateway.quit();
  // The scripted gateway serves one client at a time, so this client must be gone before the next
  // connects.
  ASSERT_TRUE(server.waitForClientGone());  // the scripted gateway serves one client at a time

  // A fresh object, so nothing from the logged-in one carries over.
  bitlbee wrong;
  wrong.setAnswerLimitMs(3000);
  server.reply("PRIVMSG &bitlbee :identify wrong", std::string(root) + "Incorrect password\r\n");
  start = std::chrono::steady_clock::now();
  wrong.login("127.0.0.1", server.port(), "me", "wrong");
  pollUntilAttemptEnds(wrong);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "answered, not timed out";
  EXPECT_EQ(wrong.currentLoginState(), loginState::refused);
  EXPECT_EQ(wrong.client(), nullptr);
  EXPECT_EQ(lastShownLine(wrong.statusText()), "<red>The gateway refused the password for nick me ");
}

TEST_F(loginTest, the_current_gateway_s_registration_answer_is_an_acceptance) {
  gateway.setAnswerLimitMs(3000);
  // The newer gateway answer is accepted just like "Password successfully changed".
  server.reply("PRIVMSG &bitlbee :register ", std::string(root) + "Account successfully created\r\n");
  registerNick();
  EXPECT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  ASSERT_NE(gateway.client(), nullptr);
  EXPECT_TRUE(server.waitForLine("PRIVMSG &bitlbee :save"));
}

TEST(loginPasswords, a_password_of_any_printable_characters_goes_out_byte_for_byte_and_is_accepted) {
  // Punctuation that means something to IRC, to printf formats, to shells and to the gateway's
  // own command line ('!' and '@' split prefixes, ':' starts a trailing text, quotes group words).
  const std::vector<std::string> passwords = {
      "Pw-7x!q9", "Pw-7xq9z", "!q9", "nick!user@host", ":colon", "%s%n%d", "\"quoted\"", "'single'",
      "back\\slash", "#&+~^`|{}[]", "caf\xc3\xa9-\xe2\x82\xac"};
  const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";
  for (const std::string& password : passwords) {
    SCOPED_TRACE(password);
    scriptedIrcServer server;
    server.actAsGateway("me");
    // The reply is set for the exact identify line, so any password changed on the way gets no
    // acceptance and the login cannot succeed.
    server.reply("PRIVMSG &bitlbee :identify " + password, root + "Password accepted\r\n", true);
    server.reply("PRIVMSG &bitlbee :account list", root + "End of account list\r\n", true);
    bitlbee gateway;
    gateway.setAnswerLimitMs(2000);
    gateway.login("127.0.0.1", server.port(), "me", password);
    pollUntilAttemptEnds(gateway);
    EXPECT_EQ(gateway.currentLoginState(), loginState::loggedIn);
    const std::vector<std::string> sent = server.lines();
    EXPECT_EQ(countLinesStartingWith(sent, "PRIVMSG &bitlbee :identify "), 1);
    // Exactly one line equals "identify" plus the password byte for byte.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "PRIVMSG &bitlbee :identify " + password), 1);
    gateway.quit();
  }
}

TEST_F(loginTest, the_password_leaves_only_in_the_identify_line_and_never_reaches_the_trace_or_the_screen) {
  const std::string password = "Pw-7x!q9";
  answerIdentify("Password accepted");
  gateway.login("127.0.0.1", server.port(), "me", password);
  pollUntilAttemptEnds(gateway);
  ASSERT_EQ(gateway.currentLoginState(), loginState::loggedIn);
  EXPECT_TRUE(server.waitForLine("PRIVMSG &bitlbee :account list"));
  int carrying = 0;
  for (const std::string& line : server.lines()) {
    // Any line that holds the password must be the identify line itself.
    if (line.find(password) == std::string::npos) continue;
    ++carrying;
    EXPECT_EQ(line, "PRIVMSG &bitlbee :identify " + password);
  }
  EXPECT_EQ(carrying, 1);
  // Neither the trace nor the status text may contain the password.
  for (const std::string& line : trace.lines()) EXPECT_EQ(line.find(password), std::string::npos) << line;
  for (const std::string& line : shownLines(gateway.statusText())) {
    EXPECT_EQ(line.find(password), std::string::npos) << line;
  }
}

TEST_F(loginTest, each_refusal_of_the_gateway_says_why_and_a_login_after_it_starts_a_new_attempt) {
  struct row {
    const char* what;
    bool registering;
    const char* answer;
    loginRefusal refusal;
  };
  const row rows[] = {
      {"wrong password, the older text", false, "Incorrect Password", loginRefusal::wrongPassword},
      {"wrong password, today's text", false, "Incorrect password", loginRefusal::wrongPassword},
      {"unknown nick", false, "The nick is (probably) not registered", loginRefusal::nickNotRegistered},
      {"taken nick", true, "Nick is already registered", loginRefusal::nickTaken},
      {"second register on one connection", true, "Error registering", loginRefusal::otherRefusal},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row has its own object, so a refusal from an earlier row does not carry over.
    bitlbee attempt;
    attempt.setAnswerLimitMs(3000);
    const std::string command = r.registering ? "register " : "identify ";
    // The refusal answers one command only; the acceptance set next answers the new login.
    server.reply("PRIVMSG &bitlbee :" + command, std::string(root) + r.answer + "\r\n", true);
    if (r.registering) {
      attempt.registerNick("127.0.0.1", server.port(), "me", "secret");
      pollUntilAttemptEnds(attempt);
    } else {
      attempt.login("127.0.0.1", server.port(), "me", "secret");
      pollUntilAttemptEnds(attempt);
    }
    EXPECT_EQ(attempt.currentLoginState(), loginState::refused);
    EXPECT_EQ(attempt.lastRefusal(), r.refusal);
    // The refused client must be gone before the next connection, since the server serves one
    // client at a time.
    ASSERT_TRUE(server.waitForClientGone());

    // The user types the details again: a new connection, and this time the gateway accepts.
    const int before = server.connections();
    answerIdentify("Password accepted");
    // Unlike login, which does nothing after a refusal, loginAfterRefusal opens a new connection
    // and clears the last refusal.
    attempt.loginAfterRefusal("127.0.0.1", server.port(), "me", "secret");
    pollUntilAttemptEnds(attempt);
    EXPECT_EQ(attempt.currentLoginState(), loginState::loggedIn);
    EXPECT_EQ(attempt.lastRefusal(), loginRefusal::none);
    EXPECT_EQ(server.connections(), before + 1);
    attempt.quit();
    ASSERT_TRUE(server.waitForClientGone());
  }
}
