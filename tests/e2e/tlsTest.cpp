// The built plug-in in the desktop host over TLS, against a TLS front (stunnel) before a scripted
// gateway and a relay that records every byte the client sends: a verified login with the lock in
// the strip; a wrong host name and an untrusted certificate stop before the identify line; the
// certificate question trusted on screen; a changed certificate warned about.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/hostProcess.h"
#include "tests/support/pluginRun.h"
#include "tests/support/recordingRelay.h"
#include "tests/support/scriptedIrcServer.h"
#include "tests/support/tlsFront.h"

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace fs = std::filesystem;

namespace {

const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";
const std::string password = "Sesame-8317";

std::string frontsFolder(const std::string& name) {
  return testing::TempDir() + "wembo-e2e-tls-" + name + "-" + std::to_string(getpid());
}

void answerLogin(scriptedIrcServer& server) {
  server.actAsGateway("alice");
  server.reply("PRIVMSG &bitlbee :identify " + password, root + "Password accepted\r\n");
  server.reply("PRIVMSG &bitlbee :account list", root + "End of account list\r\n");
}

const char* const quitThroughTheMenu = "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n";

void expectCleanEnd(const processResult& result) {
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(linesOf(result.err), Contains("wembo-host: application finished (2)")) << result.err;
}

// No part of the password of four bytes or more in what crossed the socket.
void expectNoPasswordIn(const std::string& wire) {
  EXPECT_FALSE(wire.empty());
  for (size_t at = 0; at + 4 <= password.size(); ++at) {
    EXPECT_EQ(wire.find(password.substr(at, 4)), std::string::npos) << "a piece of the password at " << at;
  }
}

// The question's panel: the port in its gateway line and the fingerprint's two lines change from
// run to run.
std::vector<screenRegion> changingPartsOfTheQuestion(bool changed) {
  const int firstFingerprintRow = changed ? 8 : 6;
  return {{200, 58, 40, 10}, {50, 48 + firstFingerprintRow * 10, 300, 20}};
}

class tlsSession : public testing::Test {
 protected:
  void SetUp() override {
    if (!tlsFront::available()) GTEST_SKIP() << "stunnel4 or openssl is not installed (scripts/setup.sh)";
    ASSERT_TRUE(server.listening());
    answerLogin(server);
  }
  void writeLoginFile(pluginRun& run, uint16_t port) const {
    run.writeFile("bitlbee.cfg", "ircs://127.0.0.1:" + std::to_string(port) + "\nalice\n" + password + "\n");
  }
  scriptedIrcServer server;
};

TEST_F(tlsSession, a_verified_gateway_is_logged_in_to_with_the_lock_shown_and_the_password_only_encrypted) {
  tlsFront front(frontsFolder("verified"), server.port());
  ASSERT_TRUE(front.listening()) << front.log();
  recordingRelay relay(front.port());
  pluginRun run("tlsverified");
  // The relay's port stands for the gateway's; the front's certificate is issued for 127.0.0.1.
  writeLoginFile(run, relay.port());
  run.writeFile("ca-extra.crt", fileText(front.rootsFile()));
  const processResult result = run.run(std::string("80\nshot locked.png\n") + quitThroughTheMenu);
  expectCleanEnd(result);
  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(hasLine(trace, "Logged into Bitlbee!")) << result.out;
  EXPECT_TRUE(hasLine(trace, "The link is encrypted")) << result.out;
  EXPECT_THAT(trace, Not(Contains(HasSubstr(password))));
  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_THAT(server.lines(), Contains("PRIVMSG &bitlbee :identify " + password));
  expectNoPasswordIn(relay.clientBytes());
  // The strip's right end: the lock.
  EXPECT_EQ(compareWithReference(run.shot("locked.png"), "tls-locked.png"), "");
}

TEST_F(tlsSession, a_wrong_host_name_and_an_untrusted_certificate_each_stop_before_the_identify_line) {
  struct row {
    const char* what;
    const char* kind;
    const char* name;
    bool authorityKnown;
    const char* reason;
  };
  const row rows[] = {
      {"wrong host name", "signed", "gateway.example.org", true, "issued for another name"},
      {"untrusted: self-signed", "self-signed", "", false, "known authority"},
      {"untrusted: an authority the client does not know", "signed", "", false, "known authority"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    tlsFront front(frontsFolder(std::string("refused-") + r.kind), server.port(), r.kind, r.name);
    ASSERT_TRUE(front.listening()) << front.log();
    recordingRelay relay(front.port());
    pluginRun run("tlsrefused");
    writeLoginFile(run, relay.port());
    if (r.authorityKnown) run.writeFile("ca-extra.crt", fileText(front.rootsFile()));
    // The question comes up; circle leaves it; the run ends through the menu.
    const processResult result =
        run.run(std::string("80\nshot question.png\n1 circle\n1\n10\n") + quitThroughTheMenu);
    expectCleanEnd(result);
    const std::vector<std::string> trace = linesOf(result.out);
    EXPECT_TRUE(hasLine(trace, "Showing the untrusted certificate")) << result.out;
    EXPECT_TRUE(hasLine(trace, "The user did not trust the certificate")) << result.out;
    EXPECT_FALSE(hasLine(trace, "Logged into Bitlbee!")) << result.out;
    EXPECT_THAT(trace, Contains(HasSubstr(r.reason))) << result.out;
    EXPECT_TRUE(server.lines().empty()) << "nothing reached the gateway: " << server.bytes();
    expectNoPasswordIn(relay.clientBytes());
    EXPECT_FALSE(fs::exists(run.pluginFolder() / ("trusted-127.0.0.1-" + std::to_string(relay.port()) + ".sha256")));
    if (std::string(r.kind) == "self-signed") {
      EXPECT_EQ(compareWithReference(run.shot("question.png"), "tls-question.png", changingPartsOfTheQuestion(false)),
                "");
    }
  }
}

TEST_F(tlsSession, the_question_trusted_on_screen_logs_in_and_a_changed_certificate_is_a_warning_asked_again) {
  auto front = std::make_unique<tlsFront>(frontsFolder("trusted"), server.port(), "self-signed");
  ASSERT_TRUE(front->listening()) << front->log();
  const uint16_t port = front->port();
  pluginRun run("tlstrust");
  writeLoginFile(run, port);
  const fs::path trustFile = run.pluginFolder() / ("trusted-127.0.0.1-" + std::to_string(port) + ".sha256");
  // Cross trusts the certificate: the login goes on at once.
  const processResult result = run.run(std::string("80\n1 cross\n1\n80\n") + quitThroughTheMenu);
  expectCleanEnd(result);
  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(hasLine(trace, "Showing the untrusted certificate")) << result.out;
  EXPECT_TRUE(hasLine(trace, "Logged into Bitlbee!")) << result.out;
  EXPECT_TRUE(hasLine(trace, "The link is encrypted")) << result.out;
  const std::string kept = fileText(trustFile);
  ASSERT_EQ(kept.size(), 96u) << "one fingerprint and a line end";
  EXPECT_THAT(trace, Contains("Trusting the certificate " + kept.substr(0, 95) + " of ircs://127.0.0.1:" +
                              std::to_string(port)))
      << result.out;
  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_THAT(server.lines(), Contains("PRIVMSG &bitlbee :identify " + password));

  // The same gateway with another certificate on its port: a warning, nothing sent, the trusted
  // fingerprint kept until the user trusts anew.
  front.reset();
  tlsFront changedFront(frontsFolder("changed"), server.port(), "self-signed", "", port);
  ASSERT_TRUE(changedFront.listening()) << changedFront.log();
  const size_t linesBefore = server.lines().size();
  const processResult changed = run.run(std::string("80\nshot changed.png\n1 circle\n1\n10\n") + quitThroughTheMenu);
  expectCleanEnd(changed);
  EXPECT_FALSE(hasLine(linesOf(changed.out), "Logged into Bitlbee!")) << changed.out;
  EXPECT_EQ(server.lines().size(), linesBefore) << "nothing reached the gateway";
  EXPECT_EQ(fileText(trustFile), kept);
  EXPECT_EQ(compareWithReference(run.shot("changed.png"), "tls-changed.png", changingPartsOfTheQuestion(true)), "");
  EXPECT_GT(redPixels(run.shot("changed.png"), 50, 48, 430, 58), 0) << "the warning's title is red";
}

}  // namespace
