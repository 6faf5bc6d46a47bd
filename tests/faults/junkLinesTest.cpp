// Junk from the gateway: lines far over any bound, random bytes, broken UTF-8, commands without
// their parameters. The client neither crashes nor grows its memory with them, and a contact's
// message that follows is still filed and answered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/faults/faultRun.h"

using testing::Contains;

namespace {

// Malformed lines of every kind the parser meets: missing parameters, empty parts, wrong UTF-8,
// NUL and other control bytes, a parameter list far over the protocol's 15.
std::string malformedLines() {
  const std::vector<std::string> lines = {
      ":", "::", ": ", "PRIVMSG", "PRIVMSG alice", "PRIVMSG alice :", ":zed!z@x PRIVMSG", ":zed!z@x PRIVMSG alice",
      ":zed PRIVMSG &bitlbee", "JOIN", ":zed JOIN", ":zed JOIN :", ":zed!z@x PART", ":zed!z@x QUIT", "NICK", ":zed NICK",
      ":zed!z@x NICK :", "MODE &bitlbee +vvvvvvvvvvvvvvvv", "MODE &bitlbee -v", ":localhost MODE &bitlbee +v",
      ":localhost 353", ":localhost 353 alice = &bitlbee", ":localhost 332 alice", ":localhost 352 alice &bitlbee",
      ":localhost 315", ":localhost 366", ":localhost 301 alice", ":localhost 311", ":localhost 318", ":localhost 433",
      ":localhost 999999999999 alice :x", "PING", "PING :", ":zed!z@x PRIVMSG alice :\x01" "ACTION\x01",
      ":zed!z@x PRIVMSG alice :\xFF\xFE\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80 broken", ":zed\xFF!z@x PRIVMSG alice :x",
      std::string(":zed!z@x PRIVMSG alice :nul\0inside", 32), ":zed!z@x PRIVMSG alice :\x03" "99,99\x02\x1F\x16\x0F",
      ":root!root@localhost PRIVMSG &bitlbee :", ":root!root@localhost PRIVMSG &bitlbee :account",
      ":root!root@localhost NOTICE &bitlbee :jabber - Login error:",
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  std::string params = ":zed!z@x PRIVMSG alice";
  for (int i = 0; i < 2000; ++i) params += " p";
  return text + params + " :many\r\n";
}

// Bytes of every value, line ends included, the same in every run.
std::string randomBytes(size_t count) {
  std::mt19937 generator(17);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
  return bytes;
}

}  // namespace

TEST(faults, junk_and_oversized_lines_neither_crash_nor_grow_memory_and_the_session_goes_on) {
  struct row {
    const char* what;
    bool junk;
  };
  // The first run, without junk, is the measure of the second one's memory.
  const row rows[] = {{"a quiet session", false}, {"junk and oversized lines", true}};
  long long quietPeakKb = 0;
  for (const row& r : rows) {
    const std::string host = ownLoopbackAddress();
    scriptedIrcServer server(host, 6667);
    ASSERT_TRUE(server.listening());
    faults::answerLogin(server);
    server.waitFor("PRIVMSG &bitlbee :account on").send(faults::joinWithVoice("bob"));
    if (r.junk) {
      // A line eight times over the bound, in pieces, ended late; lines over the bound that
      // carry a message; random bytes; a text the server never ends before the message.
      server.sendPieces({":bob!bob@im.example PRIVMSG alice :" + std::string(32768, 'x'), std::string(32768, 'y'),
                         "\r\n"},
                        20);
      for (int i = 0; i < 4; ++i) {
        server.send(":zed" + std::to_string(i) + "!z@x PRIVMSG alice :" + std::string(12000, 'a' + i) + "\r\n");
      }
      server.send(malformedLines()).send(randomBytes(32768)).send("\r\n");
    }
    server.send(":bob!bob@im.example PRIVMSG alice :still here\r\n");
    pluginRun run(r.junk ? "junk" : "quiet");
    faults::prepareRun(run, host);
    // The junk takes a few seconds to read; then bob, the first row, is answered.
    const std::string script = std::string("400\n1 down\n1\n5\n") + faults::answerWithB + faults::quitThroughTheMenu;
    const processResult result = run.run(script, 120000);
    faults::printFigures(std::string("faults junk: ") + r.what, result);
    faults::expectCleanEnd(result);
    ASSERT_TRUE(server.waitForClientGone());
    EXPECT_EQ(server.scriptFailures(), 0);
    EXPECT_TRUE(hasLine(linesOf(result.out), "privateMsgCallbackFIRST(bob, still here)")) << r.what << "\n"
                                                                                          << result.out;
    EXPECT_THAT(server.lines(), Contains("PRIVMSG bob :b")) << r.what;
    if (!r.junk) {
      quietPeakKb = result.peakRssKb;
      continue;
    }
    // Generous: the junk is about 160 KiB; a client that kept what it cannot use would still be far
    // below this, one that copied it per line or per frame would not.
    EXPECT_LT(result.peakRssKb, quietPeakKb + 64 * 1024) << "quiet session: " << quietPeakKb << " KiB";
  }
}
