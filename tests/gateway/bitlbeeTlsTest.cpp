// The gateway object over TLS (a real TLS front before the scripted gateway, a recording relay
// before the front): the password crosses the socket only encrypted, and only to a certificate that
// verified or that the user trusted; a refused certificate is asked about, trusted once, and kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "gateway/trustStore.h"
#include "tests/gateway/gatewayFixture.h"
#include "tests/support/recordingRelay.h"
#include "tests/support/tlsFront.h"

namespace {

class recordingSecurity : public securityListener {
 public:
  void linkSecured(bool encrypted) override { secured.push_back(encrypted); }
  void certificateQuestionRaised(const certificateQuestion& question, const std::string& gateway) override {
    questions.push_back(question);
    gateways.push_back(gateway);
  }
  std::vector<bool> secured;
  std::vector<certificateQuestion> questions;
  std::vector<std::string> gateways;
};

class bitlbeeTlsTest : public gatewayTest {
 protected:
  void SetUp() override {
    if (!tlsFront::available()) GTEST_SKIP() << "stunnel4 or openssl is not installed (scripts/setup.sh)";
    gatewayTest::SetUp();
    folder = testing::TempDir() + "wembo-gateway-tls-" + std::to_string(getpid()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    gateway.setCertificateFolder(folder);
    gateway.addSecurityListener(&security);
    // Every login through the fronts is answered, the next start's too.
    server.reply("PRIVMSG &bitlbee :identify ", std::string(root) + "Password accepted\r\n");
    server.reply("PRIVMSG &bitlbee :account list", std::string(root) + "End of account list\r\n");
  }
  void TearDown() override {
    gateway.removeSecurityListener(&security);
    gatewayTest::TearDown();
  }

  // The front's authority becomes the client's own roots file.
  void trustAuthorityOf(const tlsFront& front) {
    std::filesystem::copy_file(front.rootsFile(), folder + "/ca-extra.crt",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void loginThrough(uint16_t port) {
    gateway.login("127.0.0.1", port, "me", password, linkSecurity::tls);
    pollUntilAttemptEnds(gateway);
  }

  std::string joinedStatus() const {
    std::string out;
    for (const std::string& line : shownLines(gateway.statusText())) out += line + "\n";
    return out;
  }

  const std::string password = "Sesame-8317";
  std::string folder;
  recordingSecurity security;
};

TEST_F(bitlbeeTlsTest, no_byte_of_the_password_crosses_the_socket_in_the_clear_in_any_tls_case) {
  struct row {
    const char* what;
    const char* kind;
    const char* name;
    bool authorityKnown;
    bool logsIn;
  };
  const row rows[] = {
      {"verified", "signed", "", true, true},
      {"unknown authority", "signed", "", false, false},
      {"self-signed", "self-signed", "", true, false},
      {"expired", "expired", "", true, false},
      {"wrong name", "signed", "gateway.example.org", true, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    std::filesystem::remove(folder + "/ca-extra.crt");
    tlsFront front(folder + "/" + r.kind, server.port(), r.kind, r.name);
    ASSERT_TRUE(front.listening()) << front.log();
    if (r.authorityKnown) trustAuthorityOf(front);
    recordingRelay relay(front.port());
    const int identifiesBefore = countLinesStartingWith(server.lines(), "PRIVMSG &bitlbee :identify ");
    loginThrough(relay.port());
    EXPECT_EQ(gateway.currentLoginState() == loginState::loggedIn, r.logsIn) << joinedStatus();
    EXPECT_EQ(gateway.linkEncrypted(), r.logsIn);
    EXPECT_EQ(gateway.pendingCertificate().has_value(), !r.logsIn);
    const std::string wire = relay.clientBytes();
    EXPECT_FALSE(wire.empty());
    // Not the password, nor any piece of it of four bytes or more, nor the identify command.
    for (size_t at = 0; at + 4 <= password.size(); ++at) {
      EXPECT_EQ(wire.find(password.substr(at, 4)), std::string::npos) << "at " << at;
    }
    EXPECT_EQ(wire.find("identify"), std::string::npos);
    EXPECT_EQ(wire.find("NICK"), std::string::npos);
    const std::vector<std::string> sent = server.lines();
    EXPECT_EQ(countLinesStartingWith(sent, "PRIVMSG &bitlbee :identify " + password) - identifiesBefore,
              r.logsIn ? 1 : 0);
    gateway.quit();
    pollUntilAttemptEnds(gateway);
  }
}

TEST_F(bitlbeeTlsTest, a_self_signed_gateway_is_asked_about_once_trusted_and_a_changed_certificate_warns_again) {
  auto first = std::make_unique<tlsFront>(folder + "/first", server.port(), "self-signed");
  ASSERT_TRUE(first->listening()) << first->log();
  const uint16_t port = first->port();
  loginThrough(port);
  ASSERT_EQ(security.questions.size(), 1u);
  EXPECT_FALSE(security.questions[0].changed);
  EXPECT_EQ(security.gateways[0], "ircs://127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(gateway.currentLoginState(), loginState::notLoggedIn);
  EXPECT_TRUE(server.lines().empty()) << "nothing reached the gateway";
  EXPECT_NE(joinedStatus().find("not trusted"), std::string::npos) << joinedStatus();

  // Trusting writes the gateway's trust file and logs in at once.
  ASSERT_TRUE(gateway.trustCertificate());
  pollUntilAttemptEnds(gateway);
  EXPECT_EQ(gateway.currentLoginState(), loginState::loggedIn) << joinedStatus();
  EXPECT_TRUE(gateway.linkEncrypted());
  EXPECT_EQ(trustStore(folder).trusted("127.0.0.1", port), security.questions[0].fingerprint);
  ASSERT_FALSE(security.secured.empty());
  EXPECT_TRUE(security.secured.back());
  gateway.quit();

  // Another object (the next start) logs in without a question.
  bitlbee later;
  later.setCertificateFolder(folder);
  later.login("127.0.0.1", port, "me", password, linkSecurity::tls);
  pollUntilAttemptEnds(later);
  EXPECT_EQ(later.currentLoginState(), loginState::loggedIn);
  later.quit();

  // The gateway's certificate changes (a new self-signed one on the same port): a warning, the
  // password kept back, and a new confirmation needed.
  first.reset();
  tlsFront second(folder + "/second", server.port(), "self-signed", "", port);
  ASSERT_TRUE(second.listening()) << second.log();
  const size_t identifiesBefore = countLinesStartingWith(server.lines(), "PRIVMSG &bitlbee :identify ");
  loginThrough(port);
  ASSERT_EQ(security.questions.size(), 2u);
  EXPECT_TRUE(security.questions[1].changed);
  EXPECT_NE(security.questions[1].fingerprint, security.questions[0].fingerprint);
  EXPECT_NE(joinedStatus().find("has CHANGED"), std::string::npos) << joinedStatus();
  EXPECT_EQ(static_cast<size_t>(countLinesStartingWith(server.lines(), "PRIVMSG &bitlbee :identify ")),
            identifiesBefore);
  ASSERT_TRUE(gateway.trustCertificate());
  pollUntilAttemptEnds(gateway);
  EXPECT_EQ(gateway.currentLoginState(), loginState::loggedIn);
}

}  // namespace
