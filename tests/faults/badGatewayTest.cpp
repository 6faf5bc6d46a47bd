// Gateways that misbehave without closing the link: a host that never completes the connect, a
// gateway that trickles a byte now and then and never says welcome, one that stops reading and
// falls silent, and one that accepts each login and drops it at once. In every case the frames go
// on: the menu opens and closes every second, screenshots are taken during the attempts, no frame
// waits on the gateway (the frame log's figures are printed), and SIGTERM ends the run within a
// quarter second.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/faults/faultRun.h"

using faults::countOf;

namespace {

struct frameWork {
  size_t frames = 0;
  double longestCpuMs = 0;
  double longestWallMs = 0;  // without the frame's pause: the machine's own delays included
};

// The frame log (platform/frameProbe.h): "<start ns> <end ns> <bytes> <pause ns> <cpu ns>".
frameWork readFrameWork(const std::filesystem::path& path) {
  frameWork work;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    long long start = 0, end = 0, bytes = 0, pause = 0, cpu = 0;
    if (!(fields >> start >> end >> bytes >> pause >> cpu)) continue;
    ++work.frames;
    work.longestCpuMs = std::max(work.longestCpuMs, static_cast<double>(cpu) / 1e6);
    work.longestWallMs = std::max(work.longestWallMs, static_cast<double>(end - start - pause) / 1e6);
  }
  return work;
}

struct badGatewayRow {
  const char* name;
  int runMs;  // how long the run goes on before SIGTERM
  // Sets the gateway up (server is listening on host unless the row needs none).
  void (*prepare)(scriptedIrcServer& server);
  bool needsServer;
};

void trickle(scriptedIrcServer& server) {
  std::vector<std::string> bytes;
  const std::string welcome = ":localhost 001 alice :Welcome to the gateway, alice\r\n";
  for (size_t i = 0; i + 2 < welcome.size(); ++i) bytes.push_back(welcome.substr(i, 1));
  server.waitFor("USER ").sendPieces(bytes, 400);
}

void deafAfterLogin(scriptedIrcServer& server) {
  faults::answerLogin(server);
  server.waitFor("PRIVMSG &bitlbee :account on").stopReading();
}

void flapping(scriptedIrcServer& server) {
  faults::answerLogin(server);
  for (int i = 0; i < 8; ++i) server.waitFor("PRIVMSG &bitlbee :account on", 60000).pause(100).closeClient();
}

class badGateway : public testing::TestWithParam<badGatewayRow> {};

}  // namespace

TEST_P(badGateway, the_frames_go_on_the_buttons_work_and_a_quit_ends_the_run_at_once) {
  const badGatewayRow row = GetParam();
  const std::string host = ownLoopbackAddress();
  std::unique_ptr<fullListener> full;
  std::unique_ptr<scriptedIrcServer> server;
  if (row.needsServer) {
    server = std::make_unique<scriptedIrcServer>(host, 6667);
    ASSERT_TRUE(server->listening());
    row.prepare(*server);
  } else {
    full = std::make_unique<fullListener>(host);
  }
  pluginRun run(std::string("bad-") + row.name);
  faults::prepareRun(run, host);
  const std::filesystem::path frameLog = run.folder / "frames.log";
  run.environment.push_back("WEMBO_FRAME_LOG=" + frameLog.string());
  // Every second or so: the menu opens, a screenshot, the menu closes.
  std::string script;
  for (int i = 0; i < 200; ++i) {
    script += "40\n1 select\n1\nshot menu-" + std::to_string(i) + ".png\n40\n1 select\n1\n";
  }
  const auto started = std::chrono::steady_clock::now();
  const processResult result = run.run(script, row.runMs + 30000, [&] {
    return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(row.runMs);
  });
  faults::printFigures(std::string("faults bad gateway: ") + row.name, result);
  faults::expectCleanEnd(result);

  const std::vector<std::string> trace = linesOf(result.out);
  const std::vector<std::string> err = linesOf(result.err);
  const auto finished = std::find(err.begin(), err.end(), "wembo-host: application finished (2)");
  ASSERT_NE(finished, err.end()) << row.name;
  const size_t index = static_cast<size_t>(finished - err.begin());
  ASSERT_LT(index, result.errLineAfterTerminateMs.size());
  const int finishedAfterMs = result.errLineAfterTerminateMs[index];
  std::printf("%s: the run finished %d ms after SIGTERM\n", row.name, finishedAfterMs);
  EXPECT_GE(finishedAfterMs, 0) << row.name;
  EXPECT_LT(finishedAfterMs, 250) << row.name;

  // The menu opened and closed all the while, about once a second.
  const size_t opened = countOf(trace, "Switch from 0 -> 2");
  EXPECT_GE(opened, static_cast<size_t>(row.runMs / 1000 / 2)) << row.name << "\n" << result.out;
  EXPECT_TRUE(std::filesystem::exists(run.folder / "shots" / "menu-1.png")) << row.name;

  const frameWork work = readFrameWork(frameLog);
  std::printf("%s: %zu frames logged, the longest took %.2f ms of CPU and %.2f ms without its pause\n", row.name,
              work.frames, work.longestCpuMs, work.longestWallMs);
  // The figures are printed, not held to 16 ms (a sanitizer build is several times slower); a frame
  // that waited on the network would take seconds.
  EXPECT_LT(work.longestWallMs, 1000.0) << row.name << ": no frame waits on the gateway";

  if (std::string(row.name) == "silentHost" || std::string(row.name) == "trickling") {
    EXPECT_FALSE(hasLine(trace, "Logged into Bitlbee!")) << row.name;
  }
  if (std::string(row.name) == "trickling") {
    EXPECT_TRUE(hasLine(trace, "serverCallback(2, No welcome from the server)")) << "the welcome wait has a limit\n"
                                                                                  << result.out;
  }
  if (std::string(row.name) == "deaf") {
    EXPECT_TRUE(hasLine(trace, "The gateway did not answer the keep-alive: the link is lost")) << result.out;
  }
  if (std::string(row.name) == "flapping") {
    // Sessions that last a moment: each wait longer than the one before (4, 8, 16 s ...).
    const size_t attempts = countOf(trace, "Trying the gateway again");
    std::printf("flapping: %zu attempts in %d ms\n", attempts, row.runMs);
    EXPECT_GE(attempts, 2u) << result.out;
    EXPECT_LE(attempts, 3u) << "not every 2 s\n" << result.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    faults, badGateway,
    testing::Values(badGatewayRow{"silentHost", 6000, nullptr, false},
                    badGatewayRow{"trickling", 34000, trickle, true},
                    badGatewayRow{"deaf", 26000, deafAfterLogin, true},
                    badGatewayRow{"flapping", 16000, flapping, true}),
    [](const testing::TestParamInfo<badGatewayRow>& info) { return std::string(info.param.name); });
