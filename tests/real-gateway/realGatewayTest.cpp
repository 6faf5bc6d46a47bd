// The gateway object against the real BitlBee gateway with a real XMPP server on loopback:
// registration, identify, a refused password, a jabber account and its log-in, and a contact
// (an XMPP peer played by the test) coming online, going away, chatting and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "gateway/accountAddCommand.h"
#include "gateway/bitlbee.h"
#include "platform/clock.h"
#include "text/textConversions.h"
#include "tests/gateway/gatewayFixture.h"
#include "tests/real-gateway/gatewayStack.h"
#include "tests/real-gateway/xmppPeer.h"
#include "tests/support/traceCapture.h"

namespace {

// One gateway and XMPP server for the whole test program, started by the first test that needs
// them and stopped when the program's tests are over (the processes also die with the program).
gatewayStack& stack() {
  static gatewayStack shared;
  return shared;
}
bool stackStarted = false;
std::string stackFailure;

class stopTheStack : public testing::Environment {
 public:
  void TearDown() override { stack().stop(); }
};
testing::Environment* const stopAtEnd = testing::AddGlobalTestEnvironment(new stopTheStack);

// Each wait for the gateway is bounded; it answers within milliseconds.
constexpr uint32_t answerLimitMs = 5000;

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "  " + line + "\n";
  return out;
}

}  // namespace

class realGatewayTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = gatewayStack::missingProgram(); !missing.empty()) {
      GTEST_SKIP() << missing << " is not installed (scripts/setup.sh installs bitlbee and prosody)";
    }
    if (!stackStarted) {
      stackStarted = true;
      stackFailure = stack().start();
    }
    ASSERT_EQ(stackFailure, "") << "the gateway and XMPP server could not be started";
    for (bitlbee* gateway : {&first, &second}) {
      gateway->setAnswerLimitMs(answerLimitMs);
      // Also for the returns of a session kept logged in.
      gateway->setCertificateFolder(stack().rootsFolder());
    }
  }

  void TearDown() override {
    first.quit();
    second.quit();
    bob.disconnect();
    platform::useRealClock();
  }

  const std::string& address() { return stack().address(); }
  // Each starts the attempt over TLS (the stack's front, its certificate verified against the
  // front's authority) and polls until it has ended, as the frames do; a session that came up is
  // an encrypted one.
  void registerNick(bitlbee& gateway, const std::string& nick, const std::string& password) {
    gateway.setCertificateFolder(stack().rootsFolder());
    gateway.registerNick(address(), gatewayStack::tlsPort, nick, password, linkSecurity::tls);
    pollUntil(gateway, [&] { return !gateway.loginAttemptRunning(); }, 3 * answerLimitMs);
    if (gateway.currentLoginState() == loginState::loggedIn) {
      EXPECT_TRUE(gateway.linkEncrypted());
    }
  }
  void login(bitlbee& gateway, const std::string& nick, const std::string& password) {
    gateway.setCertificateFolder(stack().rootsFolder());
    gateway.login(address(), gatewayStack::tlsPort, nick, password, linkSecurity::tls);
    pollUntil(gateway, [&] { return !gateway.loginAttemptRunning(); }, 3 * answerLimitMs);
    if (gateway.currentLoginState() == loginState::loggedIn) {
      EXPECT_TRUE(gateway.linkEncrypted());
    }
  }

  // Polls the gateway object and the XMPP peer until done() or the time is up.
  bool pollUntil(bitlbee& gateway, const std::function<bool()>& done, uint32_t limitMs = answerLimitMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
      gateway.poll();
      bob.poll();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  static std::vector<std::string> status(const bitlbee& gateway) { return shownLines(gateway.statusText()); }
  static bool statusShows(const bitlbee& gateway, const std::string& line) {
    std::vector<std::string> lines = status(gateway);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  static const contactRecord* contact(const bitlbee& gateway, const std::u32string& nick) {
    for (const contactRecord& record : gateway.contacts()) {
      if (record.nick == nick) return &record;
    }
    return nullptr;
  }
  static int32_t contactIndex(const bitlbee& gateway, const std::u32string& nick) {
    int32_t index = 0;
    for (const contactRecord& record : gateway.contacts()) {
      if (record.nick == nick) return index;
      ++index;
    }
    return -1;
  }

  // A registered nick with alice's jabber account, added with the gateway's own commands on the
  // registering connection and switched on there once; the connection is then closed.
  void registerWithJabberAccount(const std::string& nick) {
    registerNick(first, nick, "secret");
    ASSERT_EQ(first.currentLoginState(), loginState::loggedIn) << joined(status(first));
    // The server and tls settings keep the account's log-in on loopback and without TLS, which
    // the test XMPP server does not offer; they must be made before the account goes on.
    for (const std::string& command :
         {std::string("account add jabber alice@localhost alicepw"), "account jabber set server " + address(),
          std::string("account jabber set tls false"), std::string("save"), std::string("account jabber on")}) {
      ASSERT_TRUE(first.controlCommand(command)) << command;
    }
    ASSERT_TRUE(pollUntil(first, [&] { return statusShows(first, "<black>jabber - Logging in: Logged in "); }))
        << "no log-in notice; the status text was:\n" << joined(status(first));
    EXPECT_TRUE(statusShows(first, "<black>Account successfully added with tag jabber "));
    EXPECT_TRUE(statusShows(first, "<black>Configuration saved "));
    first.quit();
  }

  // A registered nick with alice's account logs in on the second connection, switches the
  // account on and waits for bob (already online) to join with voice.
  void loginWithBobJoined(const std::string& nick) {
    ASSERT_NO_FATAL_FAILURE(registerWithJabberAccount(nick));
    login(second, nick, "secret");
    ASSERT_EQ(second.currentLoginState(), loginState::loggedIn) << joined(status(second));
    second.accountOn(-1);
    ASSERT_TRUE(pollUntil(second, [&] {
      const contactRecord* record = contact(second, U"bob");
      return record != nullptr && record->channelState == channelPresence::available;
    })) << "bob did not join with voice; the status text was:\n" << joined(status(second));
  }

  void bringBobOnline() {
    std::string failure = bob.logIn(address(), gatewayStack::xmppPort, "bob", "bobpw", "peer");
    ASSERT_EQ(failure, "");
  }

  traceCapture trace;  // keeps the gateway object's trace off the test output
  bitlbee first;
  bitlbee second;
  xmppPeer bob;
};

TEST_F(realGatewayTest, a_new_nick_registers_then_identifies_on_a_new_connection_and_cannot_register_again) {
  auto start = std::chrono::steady_clock::now();
  registerNick(first, "newbie", "secret");
  EXPECT_EQ(first.currentLoginState(), loginState::loggedIn) << joined(status(first));
  ASSERT_NE(first.client(), nullptr);
  // The five settings that follow the registration are each confirmed by the gateway.
  ASSERT_TRUE(pollUntil(first, [&] { return statusShows(first, "<black>Configuration saved "); }))
      << joined(status(first));
  // The gateway's own reconnect stays on, with waits from 5 s growing to 5 minutes.
  for (const char* line : {"<black>auto_connect = `false' ", "<black>auto_reconnect = `true' ",
                           "<black>display_namechanges = `true' ", "<black>auto_reconnect_delay = `5*3<300' "}) {
    EXPECT_TRUE(statusShows(first, line)) << line;
  }
  first.quit();

  login(second, "newbie", "secret");
  EXPECT_EQ(second.currentLoginState(), loginState::loggedIn) << joined(status(second));
  EXPECT_NE(second.client(), nullptr);
  EXPECT_TRUE(second.accounts().empty());
  second.quit();

  bitlbee third;
  third.setAnswerLimitMs(answerLimitMs);
  registerNick(third, "newbie", "other");
  EXPECT_EQ(third.currentLoginState(), loginState::refused);
  EXPECT_EQ(third.client(), nullptr);
  EXPECT_EQ(status(third).back(), "<red>Unable to create account, username may be taken ");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3))
      << "every answer was recognised, none waited for the time limit";
}

TEST_F(realGatewayTest, a_wrong_password_is_refused_at_once) {
  registerNick(first, "doorman", "secret");
  ASSERT_EQ(first.currentLoginState(), loginState::loggedIn) << joined(status(first));
  first.quit();

  auto start = std::chrono::steady_clock::now();
  login(second, "doorman", "Secret");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "refused, not timed out";
  EXPECT_EQ(second.currentLoginState(), loginState::refused);
  EXPECT_EQ(second.client(), nullptr);
  EXPECT_EQ(status(second).back(), "<red>The gateway refused the password for nick doorman ");
}

TEST_F(realGatewayTest, a_jabber_account_added_with_gateway_commands_is_listed_at_the_next_login_and_logs_in) {
  ASSERT_NO_FATAL_FAILURE(registerWithJabberAccount("alicefan"));
  login(second, "alicefan", "secret");
  ASSERT_EQ(second.currentLoginState(), loginState::loggedIn) << joined(status(second));
  EXPECT_EQ(second.accounts(), (std::vector<accountRecord>{{accountStatus::known, "XMPP", "alice@localhost", "jabber"}}));
  EXPECT_TRUE(trace.contains("XMPP alice@localhost"));

  second.accountOn(-1);
  ASSERT_EQ(second.accounts().size(), 1u);
  EXPECT_EQ(second.accounts()[0].status, accountStatus::switchingOn);
  EXPECT_TRUE(pollUntil(second, [&] { return second.accounts()[0].status == accountStatus::loggedIn; }))
      << "the log-in notice did not mark the account; the status text was:\n" << joined(status(second));
  EXPECT_TRUE(statusShows(second, "<black>jabber - Logging in: Logged in "));
}

// The commands only: switching the account on would send the gateway to the public server. The
// gateway tags an account on the Google mail domain "gtalk".
TEST_F(realGatewayTest, the_gtalk_form_commands_add_the_account_and_set_its_server_without_a_deprecation_warning) {
  registerNick(first, "gtalkfan", "secret");
  ASSERT_EQ(first.currentLoginState(), loginState::loggedIn) << joined(status(first));
  std::optional<accountAddCommand> add = makeAccountAddCommand(accountType::gtalk, "joe", "joepw");
  ASSERT_TRUE(add.has_value());
  for (const std::string& command : add->commands) ASSERT_TRUE(first.controlCommand(command)) << command;
  const std::vector<std::string> answers = {
      "<black>Account successfully added with tag gtalk ", "<black>server = `talk.google.com' ",
      "<black>port = `5223' ", "<black>ssl = `true' "};
  EXPECT_TRUE(pollUntil(first, [&] { return statusShows(first, answers.back()); })) << joined(status(first));
  for (const std::string& answer : answers) EXPECT_TRUE(statusShows(first, answer)) << answer << "\n" << joined(status(first));
  for (const std::string& line : status(first)) EXPECT_EQ(line.find("deprecated"), std::string::npos) << line;
}

TEST_F(realGatewayTest, the_xmpp_form_s_commands_add_an_account_that_logs_in_and_a_legacy_network_is_refused_in_red) {
  registerNick(first, "formuser", "secret");
  ASSERT_EQ(first.currentLoginState(), loginState::loggedIn) << joined(status(first));
  const std::string server = address() + ":" + std::to_string(gatewayStack::xmppPort);
  ASSERT_TRUE(first.addXmppAccount(U"alice@localhost", U"alicepw", fromUtf8(server)));
  ASSERT_TRUE(pollUntil(first, [&] { return first.accounts().back().status == accountStatus::loggedIn; }))
      << "the account did not log in; the status text was:\n" << joined(status(first));
  EXPECT_EQ(first.accounts().back(), (accountRecord{accountStatus::loggedIn, "XMPP", "alice@localhost", "jabber"}));
  for (const std::string& line : {std::string("<black>Account successfully added with tag jabber "),
                                 "<black>server = `" + address() + "' ", std::string("<black>port = `5222' "),
                                 std::string("<black>tls = `false' "),
                                 std::string("<black>jabber - Logging in: Logged in ")}) {
    EXPECT_TRUE(statusShows(first, line)) << line << "\n" << joined(status(first));
  }

  first.addAccount(accountType::msn, U"mary", U"marypw");
  EXPECT_TRUE(pollUntil(first, [&] { return statusShows(first, "<red>This network is not available at this gateway. "); }))
      << joined(status(first));
  EXPECT_TRUE(statusShows(first, "<red>Unknown protocol ")) << joined(status(first));

  // The saved account is listed at the next login under the gateway's tag.
  ASSERT_TRUE(pollUntil(first, [&] { return statusShows(first, "<black>Configuration saved "); }));
  first.quit();
  login(second, "formuser", "secret");
  ASSERT_EQ(second.currentLoginState(), loginState::loggedIn) << joined(status(second));
  EXPECT_EQ(second.accounts(), (std::vector<accountRecord>{{accountStatus::known, "XMPP", "alice@localhost", "jabber"}}));
}

TEST_F(realGatewayTest, bob_comes_online_goes_away_chats_both_ways_and_is_swept_after_going_offline) {
  ASSERT_NO_FATAL_FAILURE(bringBobOnline());
  ASSERT_NO_FATAL_FAILURE(loginWithBobJoined("bobsfriend"));

  ASSERT_TRUE(bob.setAway("gone fishing"));
  EXPECT_TRUE(pollUntil(second, [&] { return contact(second, U"bob")->channelState == channelPresence::away; }))
      << "bob's away presence did not take his voice";
  // The gateway gives the away text only when asked (WHOIS); the line waits for it.
  EXPECT_TRUE(pollUntil(second, [&] { return !shownLines(contact(second, U"bob")->conversation).empty(); }));
  EXPECT_EQ(shownLines(contact(second, U"bob")->conversation),
            (std::vector<std::string>{"<grey>bob went away: gone fishing "}));

  ASSERT_TRUE(bob.sendChat("alice@localhost", "hello from bob"));
  ASSERT_TRUE(pollUntil(second, [&] { return contact(second, U"bob")->unread; })) << "bob's message did not arrive";
  EXPECT_EQ(shownLines(contact(second, U"bob")->conversation),
            (std::vector<std::string>{"<grey>bob went away: gone fishing ", "<green>bob: <black>hello from bob "}));
  EXPECT_EQ(second.unreadTotal(), 1);

  int32_t index = contactIndex(second, U"bob");
  EXPECT_EQ(second.selectConversation(index), U"bob");
  EXPECT_FALSE(contact(second, U"bob")->unread);
  EXPECT_EQ(second.unreadTotal(), 0);
  second.sendMessage(U"hi bob, from the handheld");
  ASSERT_TRUE(pollUntil(second, [&] { return !bob.received().empty(); })) << "our reply did not reach bob";
  EXPECT_EQ(bob.received().back().body, "hi bob, from the handheld");
  EXPECT_EQ(bob.received().back().from.substr(0, 16), "alice@localhost/");
  // The gateway answered the PING sent after the line: it is marked as confirmed.
  ASSERT_TRUE(pollUntil(second, [&] {
    return shownLines(contact(second, U"bob")->conversation).back() ==
           "[\u2713]<blue>bobsfriend: <black>hi bob, from the handheld ";
  })) << shownLines(contact(second, U"bob")->conversation).back();

  bob.disconnect();
  ASSERT_TRUE(pollUntil(second, [&] { return contact(second, U"bob")->channelState == channelPresence::left; }))
      << "bob's going offline did not reach the roster";
  // The conversation being read stays; once the user looks at the status text, the sweep
  // removes bob 5 s later (the clock is moved on instead of waiting).
  platform::setFixedClock(platform::nowMs() + bitlbee::contactRemovalDelayMs + 1);
  second.poll();
  ASSERT_NE(contact(second, U"bob"), nullptr) << "swept while being read";
  second.selectConversation(-1);
  platform::setFixedClock(platform::nowMs() + bitlbee::contactRemovalDelayMs + 1);
  second.poll();
  EXPECT_EQ(contact(second, U"bob"), nullptr);
  EXPECT_TRUE(second.currentNick().empty()) << "the status text is shown";
}

TEST_F(realGatewayTest, bobs_unread_message_outlives_his_going_offline_and_is_there_when_he_comes_back) {
  ASSERT_NO_FATAL_FAILURE(bringBobOnline());
  ASSERT_NO_FATAL_FAILURE(loginWithBobJoined("faithful"));

  ASSERT_TRUE(bob.sendChat("alice@localhost", "read this when you can"));
  ASSERT_TRUE(pollUntil(second, [&] { return contact(second, U"bob")->unread; })) << "bob's message did not arrive";
  bob.disconnect();
  ASSERT_TRUE(pollUntil(second, [&] { return contact(second, U"bob")->channelState == channelPresence::left; }))
      << "bob's going offline did not reach the roster";

  // Far past the sweep's 5 s: an unread contact stays, mark and icon with it.
  platform::setFixedClock(platform::nowMs() + 60000);
  second.poll();
  second.poll();
  ASSERT_NE(contact(second, U"bob"), nullptr) << "bob was swept with his unread message";
  EXPECT_TRUE(contact(second, U"bob")->unread);
  EXPECT_EQ(second.unreadTotal(), 1);

  EXPECT_EQ(second.selectConversation(contactIndex(second, U"bob")), U"bob");
  EXPECT_EQ(shownLines(contact(second, U"bob")->conversation),
            (std::vector<std::string>{"<green>bob: <black>read this when you can ", "<grey>bob went offline "}));
  // Read, then left for the status text: 5 s later the conversation waits for bob's return.
  second.selectConversation(-1);
  platform::setFixedClock(platform::nowMs() + bitlbee::contactRemovalDelayMs + 1);
  second.poll();
  EXPECT_EQ(contact(second, U"bob"), nullptr);
  EXPECT_EQ(second.departed().size(), 1u);
  platform::useRealClock();

  ASSERT_NO_FATAL_FAILURE(bringBobOnline());
  ASSERT_TRUE(pollUntil(second, [&] {
    const contactRecord* record = contact(second, U"bob");
    return record != nullptr && record->channelState == channelPresence::available;
  })) << "bob did not come back";
  EXPECT_EQ(shownLines(contact(second, U"bob")->conversation),
            (std::vector<std::string>{"<green>bob: <black>read this when you can ", "<grey>bob went offline ",
                                      "<grey>bob came online "}));
}

TEST_F(realGatewayTest, a_stranger_writes_is_answered_from_the_chat_line_and_receives_the_answer_byte_for_byte) {
  xmppPeer carol;  // on nobody's roster
  ASSERT_EQ(carol.logIn(address(), gatewayStack::xmppPort, "carol", "carolpw", "peer"), "");
  ASSERT_NO_FATAL_FAILURE(registerWithJabberAccount("welcomer"));
  login(second, "welcomer", "secret");
  ASSERT_EQ(second.currentLoginState(), loginState::loggedIn) << joined(status(second));
  second.accountOn(-1);
  ASSERT_TRUE(pollUntil(second, [&] { return !second.accounts().empty() && second.accounts()[0].status == accountStatus::loggedIn; }))
      << "the account did not log in; the status text was:\n" << joined(status(second));

  // The gateway hands a stranger's message to the control channel as "welcomer: text".
  ASSERT_TRUE(carol.sendChat("alice@localhost", "hi alice, carol here"));
  ASSERT_TRUE(pollUntil(second, [&] {
    const contactRecord* record = contact(second, U"carol");
    return record != nullptr && record->unread;
  })) << "carol's message did not make her a contact; the status text was:\n" << joined(status(second));
  EXPECT_EQ(contact(second, U"carol")->channelState, channelPresence::stranger);
  EXPECT_EQ(shownLines(contact(second, U"carol")->conversation),
            (std::vector<std::string>{"<green>carol: <black>hi alice, carol here "}));
  EXPECT_FALSE(statusShows(second, "<black>welcomer: hi alice, carol here ")) << "not in the status text";
  EXPECT_EQ(second.unreadTotal(), 1);

  EXPECT_EQ(second.selectConversation(contactIndex(second, U"carol")), U"carol");
  const std::string answer = "hello carol: yes, I read you (really) & <ok> \"quoted\" 'too'";
  second.sendMessage(fromUtf8(answer));
  ASSERT_TRUE(pollUntil(second, [&] {
    carol.poll();
    return !carol.received().empty();
  })) << "the answer did not reach carol";
  EXPECT_EQ(carol.received().back().body, answer);
  EXPECT_EQ(carol.received().back().from.substr(0, 16), "alice@localhost/");
}

TEST_F(realGatewayTest, the_gateway_restarted_in_a_session_is_logged_in_to_again_and_bob_s_conversation_goes_on) {
  ASSERT_NO_FATAL_FAILURE(bringBobOnline());
  second.keepLoggedIn(address(), gatewayStack::tlsPort, "comeback", "secret", linkSecurity::tls);
  ASSERT_NO_FATAL_FAILURE(loginWithBobJoined("comeback"));
  ASSERT_TRUE(bob.sendChat("alice@localhost", "before the restart"));
  ASSERT_TRUE(pollUntil(second, [&] { return contact(second, U"bob")->unread; }));

  stack().stopGateway();
  ASSERT_TRUE(pollUntil(second, [&] { return second.linkLost(); })) << "the gateway's shutdown was not noticed";
  EXPECT_EQ(contact(second, U"bob")->channelState, channelPresence::left);
  EXPECT_EQ(second.accounts().at(0).status, accountStatus::known);
  // Down for three seconds: the first attempt, two seconds after the loss, finds nobody listening.
  auto downUntil = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < downUntil) {
    second.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(second.reconnects().failedAttempts(), 1u);
  ASSERT_EQ(stack().startGateway(), "");
  const auto back = std::chrono::steady_clock::now();
  ASSERT_TRUE(pollUntil(second, [&] { return !second.linkLost(); }, 15000)) << joined(status(second));
  const auto loggedIn = std::chrono::steady_clock::now();
  EXPECT_TRUE(trace.contains("Logged into Bitlbee!"));
  std::printf("gateway back -> logged in again: %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(loggedIn - back).count()));
  ASSERT_TRUE(pollUntil(second, [&] { return contact(second, U"bob")->channelState == channelPresence::available; }))
      << "bob did not come back; the status text was:\n" << joined(status(second));
  EXPECT_EQ(second.accounts().at(0).status, accountStatus::loggedIn);
  EXPECT_TRUE(contact(second, U"bob")->unread) << "the unread mark survived";

  ASSERT_TRUE(bob.sendChat("alice@localhost", "after the restart"));
  ASSERT_TRUE(pollUntil(second, [&] { return shownLines(contact(second, U"bob")->conversation).size() == 3; }));
  EXPECT_EQ(shownLines(contact(second, U"bob")->conversation),
            (std::vector<std::string>{"<green>bob: <black>before the restart ", "<grey>bob came online ",
                                      "<green>bob: <black>after the restart "}));
}

// The XMPP server restarts twice under an account added as the XMPP form adds it: first the
// gateway switches the account on again itself (the registration leaves its reconnect on), then,
// with the gateway's reconnect switched off as an older registration left it, the client does.
TEST_F(realGatewayTest, an_account_comes_back_after_the_xmpp_server_restarts_by_the_gateway_or_by_the_client) {
  registerNick(first, "phoenix", "secret");
  ASSERT_EQ(first.currentLoginState(), loginState::loggedIn) << joined(status(first));
  ASSERT_TRUE(first.addXmppAccount(U"alice@localhost", U"alicepw", fromUtf8(address())));
  const auto account = [&]() -> const accountRecord& { return first.accounts().at(0); };
  ASSERT_TRUE(pollUntil(first, [&] { return account().status == accountStatus::loggedIn; }))
      << joined(status(first));
  EXPECT_EQ(account().tag, "XMPP");

  for (const bool gatewayReconnects : {true, false}) {
    const char* const who = gatewayReconnects ? "the gateway" : "the client";
    if (!gatewayReconnects) {
      ASSERT_TRUE(first.controlCommand("set auto_reconnect false"));
      ASSERT_TRUE(pollUntil(first, [&] { return statusShows(first, "<black>auto_reconnect = `false' "); }));
    }
    const auto restart = std::chrono::steady_clock::now();
    stack().stopXmppServer();
    ASSERT_TRUE(pollUntil(first, [&] { return account().status == accountStatus::off; })) << who << joined(status(first));
    EXPECT_EQ(account().reason.rfind("Stream error: system-shutdown", 0), 0u) << account().reason;
    ASSERT_EQ(stack().startXmppServer(), "");
    ASSERT_TRUE(pollUntil(first, [&] { return account().status == accountStatus::loggedIn; }, 30000))
        << who << " did not bring the account back:\n" << joined(status(first));
    EXPECT_EQ(account().reason, "");
    EXPECT_EQ(trace.contains("Switching account jabber on again"), !gatewayReconnects) << who;
    std::printf("XMPP server restarted -> account back through %s: %lld ms\n", who,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - restart)
                        .count()));
  }
}

TEST_F(realGatewayTest, a_second_connection_of_the_nick_takes_the_open_session_over_with_its_account_and_contacts) {
  ASSERT_NO_FATAL_FAILURE(bringBobOnline());
  bitlbee taker;
  taker.setAnswerLimitMs(answerLimitMs);
  ASSERT_NO_FATAL_FAILURE(loginWithBobJoined("twoplaces"));

  // As after a link that died without a close: the gateway still holds that session.
  login(taker, "twoplaces", "secret");
  ASSERT_EQ(taker.currentLoginState(), loginState::loggedIn) << joined(status(taker));
  ASSERT_EQ(taker.accounts().size(), 1u);
  EXPECT_EQ(taker.accounts()[0].status, accountStatus::loggedIn) << "the account list said (connected)";
  ASSERT_TRUE(pollUntil(taker, [&] {
    const contactRecord* record = contact(taker, U"bob");
    return record != nullptr && record->channelState == channelPresence::available;
  })) << "bob came with the session taken over; the status text was:\n" << joined(status(taker));
  EXPECT_TRUE(statusShows(taker, "<black>You've successfully taken over your old session "));
  ASSERT_TRUE(pollUntil(second, [&] { return second.linkLost(); })) << "the old connection was not closed";

  taker.accountOn(-1);
  EXPECT_EQ(taker.accounts()[0].status, accountStatus::loggedIn);
  ASSERT_TRUE(bob.sendChat("alice@localhost", "who gets this now?"));
  ASSERT_TRUE(pollUntil(taker, [&] { return contact(taker, U"bob")->unread; }));
  EXPECT_EQ(shownLines(contact(taker, U"bob")->conversation),
            (std::vector<std::string>{"<green>bob: <black>who gets this now? "}));
  taker.quit();
}

namespace {

// The contact the gateway gives this address, or none.
const contactRecord* personAt(const bitlbee& gateway, const std::string& address) {
  for (const contactRecord& record : gateway.contacts()) {
    if (record.address == address) return &record;
  }
  return nullptr;
}

int32_t indexOfPerson(const bitlbee& gateway, const std::string& address) {
  int32_t index = 0;
  for (const contactRecord& record : gateway.contacts()) {
    if (record.address == address) return index;
    ++index;
  }
  return -1;
}

bool inChannelAs(const bitlbee& gateway, const std::string& address, const std::u32string& nick) {
  const contactRecord* record = personAt(gateway, address);
  return record != nullptr && record->nick == nick && record->channelState == channelPresence::available;
}

// Whether any shown line of the conversation holds text.
bool holds(const textLayout& conversation, const std::string& text) {
  const std::vector<std::string> lines = shownLines(conversation);
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace

// One gateway user with an account on each XMPP server, each with a contact "alice". The north
// account logs in first, so its alice is "alice" and the south one's "alice_". The gateway is
// restarted while the north server is down: the south account logs in first and its alice
// becomes "alice"; the north server comes back and its alice joins as "alice_". Each
// conversation keeps its own person's lines, and each reply reaches the person it was typed for.
TEST_F(realGatewayTest, two_alices_whose_nicks_swap_across_a_gateway_restart_each_receive_their_own_replies) {
  ASSERT_EQ(stack().startSecondXmppServer(), "");
  const std::string north = gatewayStack::firstTwinDomain, south = gatewayStack::secondTwinDomain;
  const std::string northAddress = "alice@" + north, southAddress = "alice@" + south;
  xmppPeer northAlice, southAlice;
  ASSERT_EQ(northAlice.logIn(address(), gatewayStack::xmppPort, "alice", "alicepw", "peer", north), "");
  ASSERT_EQ(southAlice.logIn(address(), gatewayStack::secondXmppPort, "alice", "alicepw", "peer", south), "");
  const auto pollAll = [&](const std::function<bool()>& done, uint32_t limitMs) {
    return pollUntil(second, [&] {
      northAlice.poll();
      southAlice.poll();
      return done();
    }, limitMs);
  };

  registerNick(first, "twoalices", "secret");
  ASSERT_EQ(first.currentLoginState(), loginState::loggedIn) << joined(status(first));
  for (const std::string& command :
       {"account add jabber me@" + north + " mepw", "account 0 set server " + address(), std::string("account 0 set tls false"),
        "account add jabber me@" + south + " mepw", "account 1 set server " + address(),
        "account 1 set port " + std::to_string(gatewayStack::secondXmppPort), std::string("account 1 set tls false"),
        std::string("save")}) {
    ASSERT_TRUE(first.controlCommand(command)) << command;
  }
  ASSERT_TRUE(pollUntil(first, [&] { return statusShows(first, "<black>Configuration saved "); })) << joined(status(first));
  first.quit();

  second.keepLoggedIn(address(), gatewayStack::tlsPort, "twoalices", "secret", linkSecurity::tls);
  login(second, "twoalices", "secret");
  ASSERT_EQ(second.currentLoginState(), loginState::loggedIn) << joined(status(second));
  ASSERT_EQ(second.accounts().size(), 2u);
  // The login switched both accounts on; the gateway's own order is not to be relied on, so each
  // account is switched off and on again in turn: north first.
  ASSERT_TRUE(second.controlCommand("account off"));
  ASSERT_TRUE(pollAll([&] { return personAt(second, northAddress) == nullptr || personAt(second, northAddress)->channelState == channelPresence::left; }, 15000));
  second.accountOn(0);
  ASSERT_TRUE(pollAll([&] { return inChannelAs(second, northAddress, U"alice"); }, 15000)) << joined(status(second));
  second.accountOn(1);
  ASSERT_TRUE(pollAll([&] { return inChannelAs(second, southAddress, U"alice_"); }, 15000)) << joined(status(second));
  const uint32_t northId = personAt(second, northAddress)->id, southId = personAt(second, southAddress)->id;
  EXPECT_NE(northId, southId);

  // Both alices write ("north alice, <when>" and "south alice, <when>"); true once both lines are in.
  const auto bothWrite = [&](const std::string& when) {
    return northAlice.sendChat("me@" + north, "north alice, " + when) &&
           southAlice.sendChat("me@" + south, "south alice, " + when) && pollAll([&] {
             return holds(personAt(second, northAddress)->conversation, "north alice, " + when) &&
                    holds(personAt(second, southAddress)->conversation, "south alice, " + when);
           }, answerLimitMs);
  };
  ASSERT_TRUE(bothWrite("before the restart"));
  const std::string northFirstReply = "to the north alice: first \xC3\xBC & <b> \xE2\x9C\x93";
  second.selectConversation(indexOfPerson(second, northAddress));
  second.sendMessage(fromUtf8(northFirstReply));
  ASSERT_TRUE(pollAll([&] { return !northAlice.received().empty(); }, answerLimitMs)) << "the reply did not reach her";
  EXPECT_EQ(northAlice.received().back().body, northFirstReply);

  // The restart, with the north server held back until the south account has logged in.
  stack().stopXmppServer();
  northAlice.disconnect();
  stack().stopGateway();
  ASSERT_TRUE(pollAll([&] { return second.linkLost(); }, answerLimitMs)) << "the gateway's shutdown was not noticed";
  ASSERT_EQ(stack().startGateway(), "");
  ASSERT_TRUE(pollAll([&] { return inChannelAs(second, southAddress, U"alice"); }, 30000))
      << "the south alice did not come back as alice:\n" << joined(status(second));
  ASSERT_EQ(stack().startXmppServer(), "");
  ASSERT_EQ(northAlice.logIn(address(), gatewayStack::xmppPort, "alice", "alicepw", "peer", north), "");
  ASSERT_TRUE(pollAll([&] { return inChannelAs(second, northAddress, U"alice_"); }, 40000))
      << "the north alice did not come back as alice_:\n" << joined(status(second));
  // The nicks swapped; the people kept their records.
  EXPECT_EQ(personAt(second, northAddress)->id, northId);
  EXPECT_EQ(personAt(second, southAddress)->id, southId);

  ASSERT_TRUE(bothWrite("after the restart"));
  EXPECT_FALSE(holds(personAt(second, northAddress)->conversation, "south alice"))
      << "two people in one conversation:\n" << joined(shownLines(personAt(second, northAddress)->conversation));
  EXPECT_FALSE(holds(personAt(second, southAddress)->conversation, "north alice"))
      << joined(shownLines(personAt(second, southAddress)->conversation));
  EXPECT_TRUE(holds(personAt(second, northAddress)->conversation, "to the north alice: first"));

  const std::string northReply = "to the north alice, now alice_: second \xC3\xBC \"quoted\"";
  const std::string southReply = "to the south alice, now alice: 'one' & \xE2\x9C\x93";
  const size_t northBefore = northAlice.received().size();
  second.selectConversation(indexOfPerson(second, northAddress));
  second.sendMessage(fromUtf8(northReply));
  second.selectConversation(indexOfPerson(second, southAddress));
  second.sendMessage(fromUtf8(southReply));
  ASSERT_TRUE(pollAll([&] { return northAlice.received().size() > northBefore && !southAlice.received().empty(); },
                      answerLimitMs))
      << "a reply did not arrive";
  // A moment more for any line that went to the wrong person.
  pollAll([] { return false; }, 500);
  ASSERT_EQ(northAlice.received().size(), northBefore + 1);
  EXPECT_EQ(northAlice.received().back().body, northReply);
  EXPECT_EQ(northAlice.received().back().from.rfind("me@" + north + "/", 0), 0u) << northAlice.received().back().from;
  ASSERT_EQ(southAlice.received().size(), 1u);
  EXPECT_EQ(southAlice.received().back().body, southReply);
  EXPECT_EQ(southAlice.received().back().from.rfind("me@" + south + "/", 0), 0u) << southAlice.received().back().from;
  stack().stopSecondXmppServer();
}
