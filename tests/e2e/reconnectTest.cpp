// The built plug-in in the desktop host against a scripted gateway that goes away: closed, reset or
// silent, the loss is shown on every screen, the client backs off, logs in again and gets its roster
// back; and a quit during any wait for the gateway ends the run at once.
#include <SDL_image.h>
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/hostProcess.h"
#include "tests/support/loopbackAddress.h"
#include "tests/support/pluginRun.h"
#include "tests/support/scriptedIrcServer.h"

using testing::Contains;
using testing::HasSubstr;

namespace {

const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";

// A gateway that answers every login alike; "account on" brings the jabber account and bob back.
void answerEveryLogin(scriptedIrcServer& server) {
  server.actAsGateway("alice");
  server.reply("PRIVMSG &bitlbee :identify secret", root + "Password accepted, settings and accounts loaded\r\n");
  server.reply("PRIVMSG &bitlbee :account list",
               root + " 0 (jabber): jabber, alice@localhost\r\n" + root + "End of account list\r\n");
  server.reply("PRIVMSG &bitlbee :account on",
               root + "jabber - Logging in: Logged in\r\n:bob!bob@localhost JOIN :&bitlbee\r\n"
                      ":localhost MODE &bitlbee +v bob\r\n");
}

std::string loginFileFor(const std::string& server) { return server + "\nalice\nsecret\n"; }

void expectCleanEnd(const processResult& result) {
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(linesOf(result.err), Contains("wembo-host: application finished (2)")) << result.err;
}

size_t countOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}


struct goneRow {
  const char* what;
  void (*goAway)(scriptedIrcServer&);
  const char* noticed;  // a trace line that shows how the loss was seen
};

}  // namespace

// The gateway goes away once the accounts are on: the loss is seen, the first return is refused
// by a reset (so the loss lasts through two waits), the second gets through.
TEST(reconnect, the_gateway_closes_or_resets_and_the_client_shows_the_loss_backs_off_and_comes_back_with_its_roster) {
  const goneRow rows[] = {
      {"an orderly close", [](scriptedIrcServer& s) { s.closeClient(); }, "serverCallback(2, Connection closed)"},
      {"a reset", [](scriptedIrcServer& s) { s.resetClient(); }, "serverCallback(2, recv() Error)"},
  };
  for (const goneRow& row : rows) {
    const std::string host = ownLoopbackAddress();
    scriptedIrcServer server(host, 6667);
    ASSERT_TRUE(server.listening());
    answerEveryLogin(server);
    server.waitFor("PRIVMSG &bitlbee :account on").pause(300).send(
        ":bob!bob@localhost PRIVMSG alice :are you there?\r\n");
    server.pause(300);
    row.goAway(server);
    server.resetClient();  // the first attempt to come back
    pluginRun run("reconnect");
    run.writeFile("bitlbee.cfg", loginFileFor(host));
    // About 3 s into the run the gateway is away (lost at about 1 s after a short session, so the
    // waits are 4 and 8 s: back at about 13 s); at the end bob's conversation is opened.
    const processResult result = run.run(
        "300\nshot lost.png\n"
        "1 cross\n1\n30\nshot lost-chat.png\n"
        "1600\nshot back.png\n"
        "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n",
        90000);
    expectCleanEnd(result);
    const std::vector<std::string> trace = linesOf(result.out);
    EXPECT_TRUE(hasLine(trace, row.noticed)) << row.what << "\n" << result.out;
    EXPECT_TRUE(hasLine(trace, "The link to the gateway is lost")) << row.what;
    EXPECT_EQ(countOf(trace, "Logged into Bitlbee!"), 2u) << row.what << ": at start and on return\n" << result.out;
    EXPECT_EQ(countOf(trace, "Trying the gateway again"), 2u) << row.what;
    EXPECT_EQ(server.connections(), 3) << row.what;

    ASSERT_TRUE(server.waitForClientGone());
    const std::vector<std::string> sent = server.lines();
    EXPECT_EQ(countOf(sent, "PRIVMSG &bitlbee :identify secret"), 2u) << row.what;
    EXPECT_EQ(countOf(sent, "PRIVMSG &bitlbee :account list"), 2u) << row.what;
    EXPECT_EQ(countOf(sent, "PRIVMSG &bitlbee :account on"), 2u) << row.what << ": once per login";
    EXPECT_EQ(sent.back(), "QUIT :bai") << row.what;

    // While away: a red line in the bottom strip over the contacts and over the chat line.
    EXPECT_GT(redPixels(run.shot("lost.png"), 130, 252, 445, 270), 50) << row.what;
    EXPECT_GT(redPixels(run.shot("lost-chat.png"), 130, 252, 445, 270), 50) << row.what;
    EXPECT_EQ(redPixels(run.shot("back.png"), 130, 252, 445, 270), 0) << row.what << ": back, the line is gone";
  }
}

TEST(reconnect, a_silent_gateway_is_noticed_within_twenty_seconds_and_the_client_comes_back) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerEveryLogin(server);
  server.waitFor("PRIVMSG &bitlbee :account on").silenceClient();
  pluginRun run("silent");
  run.writeFile("bitlbee.cfg", loginFileFor(host));
  // The script is far longer than needed; the run is ended once the client is back.
  std::string script;
  for (int i = 0; i < 30; ++i) script += "1000\n";
  std::chrono::steady_clock::time_point silentAt{}, backAt{};
  const processResult result = run.run(script, 150000, [&] {
    const auto now = std::chrono::steady_clock::now();
    if (silentAt == std::chrono::steady_clock::time_point{} && server.waitForScript(0)) silentAt = now;
    if (backAt == std::chrono::steady_clock::time_point{} && server.connections() >= 2 &&
        countOf(server.lines(), "PRIVMSG &bitlbee :account on") == 2) {
      backAt = now;
    }
    return backAt != std::chrono::steady_clock::time_point{} && now - backAt > std::chrono::milliseconds(300);
  });
  expectCleanEnd(result);
  ASSERT_NE(backAt, std::chrono::steady_clock::time_point{}) << result.out;
  const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(backAt - silentAt).count();
  // The keep-alive asks 10 s after the last byte, 20 s of silence mean lost; the session was
  // short-lived, so the first wait is the second step of the back-off, at most 4 s.
  EXPECT_LE(tookMs, 20000 + 4000 + 1500);
  EXPECT_GE(tookMs, 19000) << "not before 20 s of silence after the gateway's last byte";
  std::printf("silent gateway: back %lld ms after it fell silent\n", static_cast<long long>(tookMs));
  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(hasLine(trace, "The gateway did not answer the keep-alive: the link is lost")) << result.out;
  EXPECT_EQ(countOf(trace, "Logged into Bitlbee!"), 2u) << result.out;
  EXPECT_THAT(server.lines(), Contains("PING LAG123123123"));
}

namespace {

struct waitRow {
  const char* what;
  // Sets the gateway up; returns when the run is to be ended (the client is in the wait).
  std::function<bool()> (*prepare)(scriptedIrcServer& server);
  bool quitSent;  // a connection was open when the quit came
  const char* notInTrace;  // a line that shows the wait had not ended by itself
};

}  // namespace

TEST(reconnect, a_quit_during_any_wait_for_the_gateway_ends_the_run_within_a_quarter_second) {
  const waitRow rows[] = {
      {"connecting to a host that does not answer",
       [](scriptedIrcServer&) -> std::function<bool()> {
         const auto at = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
         return [at] { return std::chrono::steady_clock::now() >= at; };
       },
       false, "serverCallback(1, Connected, Identifying)"},
      {"waiting for the welcome",
       [](scriptedIrcServer& server) -> std::function<bool()> {
         return [&server] { return server.waitForLine("USER ", 0); };
       },
       true, "In Chan:"},
      {"waiting for the answer to identify",
       [](scriptedIrcServer& server) -> std::function<bool()> {
         server.actAsGateway("alice");
         return [&server] { return server.waitForLine("PRIVMSG &bitlbee :identify", 0); };
       },
       true, "Accounts:"},
      {"waiting to try again after the gateway closed",
       [](scriptedIrcServer& server) -> std::function<bool()> {
         answerEveryLogin(server);
         server.waitFor("PRIVMSG &bitlbee :account on").pause(200).closeClient();
         return [&server] {
           static std::chrono::steady_clock::time_point goneAt{};
           if (!server.waitForClientGone(0)) return false;
           if (goneAt == std::chrono::steady_clock::time_point{}) goneAt = std::chrono::steady_clock::now();
           return std::chrono::steady_clock::now() - goneAt > std::chrono::milliseconds(500);
         };
       },
       false, "Trying the gateway again"},
  };
  for (const waitRow& row : rows) {
    const std::string host = ownLoopbackAddress();
    std::unique_ptr<fullListener> full;
    std::unique_ptr<scriptedIrcServer> server;
    if (std::string(row.what).rfind("connecting", 0) == 0) {
      full = std::make_unique<fullListener>(host);
      server = std::make_unique<scriptedIrcServer>(ownLoopbackAddress(), 0);  // not used
    } else {
      server = std::make_unique<scriptedIrcServer>(host, 6667);
      ASSERT_TRUE(server->listening()) << row.what;
    }
    const std::function<bool()> ready = row.prepare(*server);
    pluginRun run("quitwait");
    run.writeFile("bitlbee.cfg", loginFileFor(host));
    std::string script;
    for (int i = 0; i < 10; ++i) script += "1000\n";
    const processResult result = run.run(script, 60000, ready);
    expectCleanEnd(result);
    // The run ends when the application tells the host it has finished; the module's own stop
    // (a fixed second of the plug-in contract) follows.
    const std::vector<std::string> err = linesOf(result.err);
    const auto finished = std::find(err.begin(), err.end(), "wembo-host: application finished (2)");
    ASSERT_NE(finished, err.end()) << row.what;
    const size_t index = static_cast<size_t>(finished - err.begin());
    ASSERT_LT(index, result.errLineAfterTerminateMs.size()) << row.what;
    const int finishedAfterMs = result.errLineAfterTerminateMs[index];
    EXPECT_GE(finishedAfterMs, 0) << row.what;
    EXPECT_LT(finishedAfterMs, 250) << row.what << "\n" << result.out;
    std::printf("%s: finished %d ms after SIGTERM\n", row.what, finishedAfterMs);
    const std::vector<std::string> trace = linesOf(result.out);
    EXPECT_FALSE(hasLine(trace, row.notInTrace)) << row.what << ": the quit came during the wait\n" << result.out;
    EXPECT_FALSE(hasLine(trace, "Failed to login to Bitlbee :(")) << row.what;
    if (!full) {
      server->waitForClientGone(1000);
      EXPECT_EQ(hasLine(server->lines(), "QUIT :bai"), row.quitSent) << row.what;
    }
  }
}
