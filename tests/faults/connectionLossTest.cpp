// The gateway closes or resets the connection in each phase of the login and in the middle of a
// session. At the first login from the login file the client says so and tries again on the
// schedule, its screens working meanwhile; once logged in, a loss is followed by new attempts
// (each cut the same ways) until one gets through and the roster is back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "tests/faults/faultRun.h"

using faults::countOf;
using testing::Contains;
using testing::Not;

namespace {

// How far a login has come when the gateway goes.
enum class loginPhase {
  connected,       // nothing said yet
  userSent,        // the client registered, no welcome yet
  midWelcome,      // half of the welcome arrived
  whoAsked,        // welcomed and joined, the member list asked for
  midWho,          // half of the member list arrived
  identifySent,    // the password is on its way
  midAccountList,  // the password was accepted, the account list is not complete
  loggedIn,        // the whole login, the accounts on and bob joined
};

const char* nameOf(loginPhase phase) {
  switch (phase) {
    case loginPhase::connected: return "connected";
    case loginPhase::userSent: return "userSent";
    case loginPhase::midWelcome: return "midWelcome";
    case loginPhase::whoAsked: return "whoAsked";
    case loginPhase::midWho: return "midWho";
    case loginPhase::identifySent: return "identifySent";
    case loginPhase::midAccountList: return "midAccountList";
    case loginPhase::loggedIn: return "loggedIn";
  }
  return "";
}

// Where a phase ends: in the login's exchange of that number, after the client's line, with
// none or the first half of the gateway's answer sent.
struct cutPoint {
  size_t exchange;
  bool halfAnswer;
};

cutPoint cutOf(loginPhase phase) {
  switch (phase) {
    case loginPhase::connected: return {0, false};  // (before the first line: nothing is waited for)
    case loginPhase::userSent: return {0, false};
    case loginPhase::midWelcome: return {0, true};
    case loginPhase::whoAsked: return {1, false};
    case loginPhase::midWho: return {1, true};
    case loginPhase::identifySent: return {2, false};
    case loginPhase::midAccountList: return {3, true};
    case loginPhase::loggedIn: break;
  }
  return {5, false};
}

// Scripts one connection as far as phase (the gateway answers step by step, so that the next
// connection is answered from the start again).
void answerUpTo(scriptedIrcServer& server, loginPhase phase) {
  if (phase == loginPhase::connected) return;
  struct exchange {
    const char* line;  // what the client says
    std::string answer;
  };
  const exchange login[] = {
      {"USER ", scriptedIrcServer::gatewayWelcome("alice")},
      {"WHO &bitlbee", scriptedIrcServer::gatewayWho("alice")},
      {"PRIVMSG &bitlbee :identify secret", faults::passwordAccepted()},
      {"PRIVMSG &bitlbee :account list", faults::accountListAnswer()},
      {"PRIVMSG &bitlbee :account on", faults::joinWithVoice("bob")},
  };
  const cutPoint cut = cutOf(phase);
  for (size_t i = 0; i < std::size(login); ++i) {
    server.waitFor(login[i].line);
    if (i == cut.exchange) {
      if (cut.halfAnswer) server.send(login[i].answer.substr(0, login[i].answer.size() / 2));
      return;
    }
    server.send(login[i].answer);
  }
}

void goAway(scriptedIrcServer& server, bool reset) {
  if (reset) {
    server.resetClient();
  } else {
    server.closeClient();
  }
}

struct lossRow {
  loginPhase phase;
  bool reset;
};

std::string rowName(const lossRow& row) { return std::string(nameOf(row.phase)) + (row.reset ? "_reset" : "_close"); }

// For the test's listing.
[[maybe_unused]] void PrintTo(const lossRow& row, std::ostream* out) { *out << rowName(row); }

std::vector<lossRow> everyPhaseBothWays(loginPhase last) {
  std::vector<lossRow> rows;
  for (int phase = 0; phase <= static_cast<int>(last); ++phase) {
    rows.push_back({static_cast<loginPhase>(phase), false});
    rows.push_back({static_cast<loginPhase>(phase), true});
  }
  return rows;
}

// Each phase once, closed and reset by turns.
std::vector<lossRow> everyPhaseByTurns(loginPhase last) {
  std::vector<lossRow> rows;
  for (int phase = 0; phase <= static_cast<int>(last); ++phase) rows.push_back({static_cast<loginPhase>(phase), phase % 2 == 1});
  return rows;
}

// The client reports the loss as an error (also in the status text): "Connection closed", or for
// a reset, whichever step met it first ("Connect error", "recv() Error", "Error sending data").
bool saysTheLinkWentAway(const std::vector<std::string>& trace) {
  return std::any_of(trace.begin(), trace.end(),
                     [](const std::string& line) { return line.rfind("serverCallback(2, ", 0) == 0; });
}

class firstLoginLoss : public testing::TestWithParam<lossRow> {};
class sessionLoss : public testing::TestWithParam<lossRow> {};

}  // namespace

TEST_P(firstLoginLoss, the_client_says_so_works_on_and_logs_in_on_the_next_attempt) {
  const lossRow row = GetParam();
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerUpTo(server, row.phase);
  goAway(server, row.reset);
  answerUpTo(server, loginPhase::loggedIn);
  pluginRun run("firstloss");
  faults::prepareRun(run, host);
  // The menu opens and closes while the client waits to try again; the run ends once the second
  // attempt has logged in.
  std::string script = "50\n1 select\n1\n1 select\n1\n";
  for (int i = 0; i < 60; ++i) script += "1000\n";
  std::chrono::steady_clock::time_point backAt{};
  const processResult result = run.run(script, 60000, [&] {
    if (backAt == std::chrono::steady_clock::time_point{} && server.waitForScript(0)) backAt = std::chrono::steady_clock::now();
    return backAt != std::chrono::steady_clock::time_point{} &&
           std::chrono::steady_clock::now() - backAt > std::chrono::milliseconds(500);
  });
  faults::printFigures("faults first login lost " + rowName(row), result);
  faults::expectCleanEnd(result);
  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(saysTheLinkWentAway(trace) || hasLine(trace, "Unable to connect: the connection was closed"))
      << result.out;
  EXPECT_EQ(countOf(trace, "Trying the gateway again"), 1u) << result.out;
  EXPECT_EQ(countOf(trace, "Logged into Bitlbee!"), 1u) << result.out;
  EXPECT_FALSE(hasLine(trace, "Failed to login to Bitlbee :(")) << "no refusal: the gateway went away\n" << result.out;
  EXPECT_TRUE(hasLine(trace, "Switch from 0 -> 2")) << "the menu opened while the client waited\n" << result.out;
  EXPECT_EQ(server.connections(), 2);
  EXPECT_EQ(server.scriptFailures(), 0);
  EXPECT_EQ(countOf(server.lines(), "PRIVMSG &bitlbee :account on"), 1u) << "once, for the login that got through";
}

INSTANTIATE_TEST_SUITE_P(faults, firstLoginLoss, testing::ValuesIn(everyPhaseBothWays(loginPhase::midAccountList)),
                         [](const testing::TestParamInfo<lossRow>& info) { return rowName(info.param); });

// Logged in; the gateway goes (the other way than the row's); the first attempt to come back is
// cut in the row's phase, the second gets through and bob joins again. The run ends soon after.
TEST_P(sessionLoss, the_client_comes_back_on_a_later_attempt_with_its_roster) {
  const lossRow row = GetParam();
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  server.reply("PING LAG123123123", ":localhost PONG localhost :LAG123123123\r\n");
  answerUpTo(server, loginPhase::loggedIn);
  server.pause(300);
  goAway(server, !row.reset);
  answerUpTo(server, row.phase);
  goAway(server, row.reset);
  answerUpTo(server, loginPhase::loggedIn);
  pluginRun run("sessionloss");
  faults::prepareRun(run, host);
  std::string script;
  for (int i = 0; i < 60; ++i) script += "1000\n";
  std::chrono::steady_clock::time_point backAt{};
  const processResult result = run.run(script, 120000, [&] {
    if (backAt == std::chrono::steady_clock::time_point{} && server.waitForScript(0)) backAt = std::chrono::steady_clock::now();
    return backAt != std::chrono::steady_clock::time_point{} &&
           std::chrono::steady_clock::now() - backAt > std::chrono::milliseconds(500);
  });
  faults::printFigures("faults session lost, next attempt cut " + rowName(row), result);
  faults::expectCleanEnd(result);
  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_EQ(server.scriptFailures(), 0);
  EXPECT_EQ(server.connections(), 3);
  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(hasLine(trace, "The link to the gateway is lost")) << result.out;
  EXPECT_EQ(countOf(trace, "Trying the gateway again"), 2u) << result.out;
  EXPECT_EQ(countOf(trace, "Logged into Bitlbee!"), 2u) << "at the start and on the second attempt\n" << result.out;
  EXPECT_EQ(countOf(trace, "JOIN -> bob"), 2u) << "bob is back in the roster\n" << result.out;
  EXPECT_FALSE(hasLine(trace, "Failed to login to Bitlbee :(")) << result.out;
  EXPECT_EQ(countOf(server.lines(), "PRIVMSG &bitlbee :account on"), 2u) << "once per login that got through";
}

INSTANTIATE_TEST_SUITE_P(faults, sessionLoss, testing::ValuesIn(everyPhaseByTurns(loginPhase::midAccountList)),
                         [](const testing::TestParamInfo<lossRow>& info) { return rowName(info.param); });
