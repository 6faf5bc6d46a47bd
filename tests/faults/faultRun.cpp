// The fault suite's shared gateway answers, run set-up and figures.
#include "tests/faults/faultRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace faults {

std::string passwordAccepted() { return root + "Password accepted\r\n"; }

std::string accountListAnswer() {
  return root + " 0 (jabber): jabber, alice@localhost\r\n" + root + "End of account list\r\n";
}

// Each reply pairs a line the client sends with the text sent back; the "account on" step is left
// to each test, which sends its own joins after it.
void answerLogin(scriptedIrcServer& server, const std::vector<std::string>& whoMembers) {
  server.reply("USER ", scriptedIrcServer::gatewayWelcome("alice"));
  server.reply("WHO &bitlbee", scriptedIrcServer::gatewayWho("alice", "&bitlbee", whoMembers));
  // The keep-alive answer echoes the client's token.
  server.reply("PING LAG123123123", ":localhost PONG localhost :LAG123123123\r\n");
  server.reply("PRIVMSG &bitlbee :identify secret", passwordAccepted());
  server.reply("PRIVMSG &bitlbee :account list", accountListAnswer());
}

// Sums the four answers with the same WHO members as answerLogin; the keep-alive reply is not
// counted.
size_t loginAnswerBytes(const std::vector<std::string>& whoMembers) {
  return scriptedIrcServer::gatewayWelcome("alice").size() +
         scriptedIrcServer::gatewayWho("alice", "&bitlbee", whoMembers).size() + passwordAccepted().size() + accountListAnswer().size();
}

std::string joinWithVoice(const std::string& nick) {
  // The join is followed by a voice mode from the gateway, which marks the contact as available.
  return ":" + nick + "!" + nick + "@im.example JOIN :&bitlbee\r\n:localhost MODE &bitlbee +v " + nick + "\r\n";
}

void prepareRun(pluginRun& run, const std::string& host) {
  // The login file holds host, user and password, one per line.
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  run.writeFile("wembo.cfg", "rivodar\n");
}

void expectCleanEnd(const processResult& result) {
  // A failed ASSERT returns only from this function, so after a time-out the exit checks are
  // skipped but the caller goes on.
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(linesOf(result.err), testing::Contains("wembo-host: application finished (2)")) << result.err;
}

std::vector<std::string> messagesToContacts(const std::vector<std::string>& sent) {
  std::vector<std::string> messages;
  for (const std::string& line : sent) {
    // Keeps PRIVMSG lines whose target is not the control channel; both checks match the prefix at
    // position 0.
    if (line.rfind("PRIVMSG ", 0) == 0 && line.rfind("PRIVMSG &bitlbee ", 0) != 0) messages.push_back(line);
  }
  return messages;
}

void printFigures(const std::string& scenario, const processResult& result) {
  std::printf("%s: wall %lld ms, CPU %lld ms, peak RSS %lld KiB\n", scenario.c_str(), result.wallMs, result.cpuMs,
              result.peakRssKb);
  // Flushed at once so the figures are not held in the buffer behind later output.
  std::fflush(stdout);
}

}  // namespace faults
