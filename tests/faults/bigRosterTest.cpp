// Big rosters: 10,000 contacts join and all of them quit, with the figures of the frames that
// take them in (from the host's frame log), and the list as drawn, its selection and the
// conversation shown compared with a run of a few contacts that shows the same rows; a WHO list of
// 5,000 members at login.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/faultRun.h"
#include "tests/support/shotComparison.h"

using faults::countOf;
using testing::Contains;

namespace {

constexpr int bigRoster = 10000;  // the client's cap
// Enough rows around both ends of the big roster to fill the list at either end (21 rows show).
constexpr int endRows = 21;

std::string contactNick(int index) {
  const std::string digits = std::to_string(index);
  return "c" + std::string(5 - digits.size(), '0') + digits;
}

std::vector<int> indicesOfTheBigRoster() {
  std::vector<int> all;
  for (int i = 0; i < bigRoster; ++i) all.push_back(i);
  return all;
}

// The same rows at both ends as the big roster, nothing between.
std::vector<int> indicesOfItsEnds() {
  std::vector<int> ends;
  for (int i = 0; i < endRows; ++i) ends.push_back(i);
  for (int i = bigRoster - endRows; i < bigRoster; ++i) ends.push_back(i);
  return ends;
}

struct frameRecord {
  uint64_t startNs, endNs, bytes;
};

std::vector<frameRecord> readFrameLog(const std::filesystem::path& path) {
  std::vector<frameRecord> frames;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);  // the columns after the first three are not needed here
    frameRecord frame{};
    if (fields >> frame.startNs >> frame.endNs >> frame.bytes) frames.push_back(frame);
  }
  return frames;
}

// The frames that read the bytes after from up to until (counted from the first byte of the
// connection): how long the last one took, how long the longest one took, and the time from the
// start of the first to the end of the last.
struct burstFigures {
  bool complete = false;
  double lastFrameMs = 0, longestFrameMs = 0, allMs = 0;
};

burstFigures figuresOf(const std::vector<frameRecord>& frames, uint64_t from, uint64_t until) {
  burstFigures figures;
  const frameRecord* first = nullptr;
  for (const frameRecord& frame : frames) {
    if (frame.bytes <= from) continue;
    if (first == nullptr) first = &frame;
    const double ms = static_cast<double>(frame.endNs - frame.startNs) / 1e6;
    figures.longestFrameMs = std::max(figures.longestFrameMs, ms);
    if (frame.bytes >= until) {
      figures.complete = true;
      figures.lastFrameMs = ms;
      figures.allMs = static_cast<double>(frame.endNs - first->startNs) / 1e6;
      break;
    }
  }
  return figures;
}

void printBurst(const char* what, const burstFigures& figures) {
  std::printf("faults big roster, %s: first frame after the last one %.1f ms, longest frame %.1f ms, all taken in "
              "within %.0f ms\n",
              what, figures.lastFrameMs, figures.longestFrameMs, figures.allMs);
}

struct rosterRun {
  processResult result;
  std::vector<std::string> sent;
  std::vector<frameRecord> frames;
  uint64_t loginBytes = 0, joinBytes = 0, quitBytes = 0;
  std::filesystem::path shots;
};

// The contacts of indices join after the login; the user selects the last one, then the first,
// answers it; then all quit, are swept, and three more join, of whom the second is selected.
rosterRun runRoster(const std::string& name, const std::string& host, const std::vector<int>& indices,
                    pluginRun& run) {
  scriptedIrcServer server(host, 6667);
  rosterRun outcome;
  if (!server.listening()) return outcome;
  faults::answerLogin(server);
  std::string joins, quits;
  for (int i : indices) {
    const std::string nick = contactNick(i);
    joins += ":" + nick + "!" + nick + "@im.example JOIN :&bitlbee\r\n";
    quits += ":" + nick + "!" + nick + "@im.example QUIT :Leaving\r\n";
  }
  // The first and the last write, so that the conversation shown tells which one is open.
  for (int i : {indices.front(), indices.back()}) {
    const std::string nick = contactNick(i);
    joins += ":" + nick + "!" + nick + "@im.example PRIVMSG alice :this is " + nick + "\r\n";
  }
  const std::string later = faults::joinWithVoice("zoe") + faults::joinWithVoice("zora") + faults::joinWithVoice("zuri");
  server.waitFor("PRIVMSG &bitlbee :account on")
      .send(joins)
      .waitFor("PRIVMSG c00000 :b", 120000)
      .send(quits)
      .waitFor("PRIVMSG &bitlbee :b", 120000)
      .send(later);
  faults::prepareRun(run, host);
  const std::filesystem::path frameLog = run.folder / "frames.log";
  run.environment.push_back("WEMBO_FRAME_LOG=" + frameLog.string());
  // The joins take about one frame per KiB to read (430 frames), the quits as long, the sweep 5 s.
  const std::string script = std::string(
      "600\n"
      "1 up\n1\n5\nshot last.png\n"         // up from none: the last contact
      "1 down\n1\n1 down\n1\n5\n"            // past the end to none, then the first contact
      "shot first.png\n") +
      faults::answerWithB +
      "1100\n"                               // all quit and are swept
      "1 cross\n1\n1 left\n1\n1 left\n1\n1 start\n1\n60\n1 l\n1\n5\n"  // a line to the gateway: the next three join
      "1 down\n1\n1 down\n1\n5\nshot end.png\n" +
      faults::quitThroughTheMenu;
  outcome.result = run.run(script, 280000);
  faults::printFigures("faults big roster: " + name, outcome.result);
  server.waitForClientGone();
  EXPECT_EQ(server.scriptFailures(), 0) << name;
  outcome.sent = server.lines();
  outcome.frames = readFrameLog(frameLog);
  outcome.loginBytes = faults::loginAnswerBytes();
  outcome.joinBytes = joins.size();
  outcome.quitBytes = quits.size();
  outcome.shots = run.folder / "shots";
  return outcome;
}

}  // namespace

TEST(faults, ten_thousand_joins_then_ten_thousand_quits_keep_the_selection_and_the_drawn_list_in_step) {
  // The two runs side by side: the few contacts' run shows what the big one must show.
  pluginRun bigRun("bigroster");
  pluginRun smallRun("ends");
  rosterRun ends;
  std::thread smallSide([&] { ends = runRoster("the rows at its ends", ownLoopbackAddress(), indicesOfItsEnds(), smallRun); });
  const rosterRun big = runRoster("10,000 contacts", ownLoopbackAddress(), indicesOfTheBigRoster(), bigRun);
  smallSide.join();
  faults::expectCleanEnd(big.result);
  faults::expectCleanEnd(ends.result);
  const burstFigures joins = figuresOf(big.frames, big.loginBytes, big.loginBytes + big.joinBytes);
  const burstFigures quits =
      figuresOf(big.frames, big.loginBytes + big.joinBytes, big.loginBytes + big.joinBytes + big.quitBytes);
  printBurst("10,000 joins", joins);
  printBurst("10,000 quits", quits);
  EXPECT_TRUE(joins.complete && quits.complete) << "the frame log shows every join and quit read";
  EXPECT_EQ(countOf(big.sent, "PRIVMSG c00000 :b"), 1u) << "the first contact is answered";
  EXPECT_EQ(countOf(ends.sent, "PRIVMSG c00000 :b"), 1u);
  // The same rows, the same bar over the same row and the same conversation beside them; last.png
  // shows that the 10,000th contact got its row (the last one, with its line beside it).
  for (const char* shot : {"last.png", "first.png", "end.png"}) {
    EXPECT_EQ(screenDifference(big.shots / shot, ends.shots / shot), "") << shot;
  }
}

TEST(faults, a_who_list_of_five_thousand_members_at_login_is_read_and_the_login_goes_on) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  std::vector<std::string> members;
  for (int i = 0; i < 5000; ++i) members.push_back(contactNick(i));
  faults::answerLogin(server, members);
  pluginRun run("who");
  faults::prepareRun(run, host);
  using clock = std::chrono::steady_clock;
  clock::time_point connectedAt{}, accountsOnAt{};
  std::string script;
  for (int i = 0; i < 60; ++i) script += "1000\n";
  // Ended soon after the accounts are switched on; or once the client went away or a minute passed
  // without (twice the login's limit on a silent gateway): the login did not get through.
  const processResult result = run.run(script, 200000, [&] {
    const auto now = clock::now();
    if (connectedAt == clock::time_point{} && server.connections() > 0) connectedAt = now;
    if (connectedAt == clock::time_point{}) return false;
    if (accountsOnAt == clock::time_point{} && server.waitForLine("PRIVMSG &bitlbee :account on", 0)) accountsOnAt = now;
    if (accountsOnAt != clock::time_point{}) return now - accountsOnAt > std::chrono::milliseconds(300);
    return server.waitForClientGone(0) || now - connectedAt > std::chrono::seconds(60);
  });
  faults::printFigures("faults WHO of 5,000 members", result);
  faults::expectCleanEnd(result);
  ASSERT_NE(accountsOnAt, clock::time_point{}) << "the login did not get through\n" << result.out;
  std::printf("faults WHO of 5,000 members: the accounts switched on %lld ms after the connection\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(accountsOnAt - connectedAt).count()));
  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(hasLine(trace, "Logged into Bitlbee!")) << result.out;
  EXPECT_FALSE(hasLine(trace, "Failed to login to Bitlbee :(")) << result.out;
  EXPECT_TRUE(hasLine(trace, contactNick(4999))) << "the last member is in the channel list";
}
