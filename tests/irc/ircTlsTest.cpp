// ircClient over TLS against a real TLS front (stunnel) before the scripted server: which
// certificates let the registration go out, and that nothing is sent before the verdict.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "irc/ircClient.h"
#include "tests/irc/recordingListener.h"
#include "tests/support/scriptedIrcServer.h"
#include "tests/support/tlsFront.h"

namespace {

std::string frontsFolder() { return testing::TempDir() + "wembo-irc-tls-" + std::to_string(getpid()); }

// Polls the client, as the frames do, until it joined or closed (at most ten seconds).
void pollToEnd(ircClient& client) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (client.isOpen() && !client.joined() && std::chrono::steady_clock::now() < end) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

const std::string otherFingerprint =
    "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF";

TEST(ircTls, each_certificate_is_verified_trusted_or_put_to_the_user_before_anything_is_sent) {
  if (!tlsFront::available()) GTEST_SKIP() << "stunnel4 or openssl is not installed (scripts/setup.sh)";
  enum class pin { none, itsOwn, another };
  struct row {
    const char* what;
    const char* kind;
    const char* name;
    pin trusted;
    bool joins;
    bool changed;       // for a question: shown as a change
    const char* reason;  // for a question: part of its reasons
  };
  const row rows[] = {
      {"verified: signed by a known authority for this address", "signed", "", pin::none, true, false, ""},
      {"unknown: self-signed, never trusted", "self-signed", "", pin::none, false, false, "known authority"},
      {"trusted: self-signed, this very one trusted", "self-signed", "", pin::itsOwn, true, false, ""},
      {"changed: self-signed, another one trusted", "self-signed", "", pin::another, false, true, "known authority"},
      {"expired: signed by a known authority", "expired", "", pin::none, false, false, "expired"},
      {"wrong name: signed for another host", "signed", "gateway.example.org", pin::none, false, false,
       "another name"},
  };
  const std::string folder = frontsFolder();
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    scriptedIrcServer server;
    server.actAsGateway("me");
    tlsFront front(folder, server.port(), r.kind, r.name);
    ASSERT_TRUE(front.listening()) << front.log();
    tlsSettings settings{linkSecurity::tls, {front.rootsFile()}, ""};
    if (r.trusted == pin::another) settings.trustedFingerprint = otherFingerprint;
    if (r.trusted == pin::itsOwn) {
      // The fingerprint the user saw on the first attempt is the one trusted on the second.
      recordingListener first;
      ircClient asking("127.0.0.1", front.port(), "&bitlbee", "me", &first, settings);
      asking.start();
      pollToEnd(asking);
      ASSERT_TRUE(asking.certificateRefused().has_value());
      settings.trustedFingerprint = asking.certificateRefused()->fingerprint;
    }
    recordingListener listener;
    ircClient client("127.0.0.1", front.port(), "&bitlbee", "me", &listener, settings);
    client.start();
    pollToEnd(client);
    EXPECT_EQ(client.joined(), r.joins);
    EXPECT_EQ(client.encrypted(), r.joins);
    if (r.joins) {
      EXPECT_FALSE(client.certificateRefused().has_value());
      EXPECT_TRUE(server.waitForLine("NICK me"));
      continue;
    }
    ASSERT_TRUE(client.certificateRefused().has_value());
    const certificateQuestion& question = *client.certificateRefused();
    EXPECT_EQ(question.changed, r.changed);
    EXPECT_NE(question.reasons.find(r.reason), std::string::npos) << question.reasons;
    EXPECT_EQ(question.fingerprint.size(), 95u);
    EXPECT_FALSE(client.isOpen());
    // Not one line reached the gateway behind the front.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(server.lines().empty()) << server.bytes();
  }
}

TEST(ircTls, a_server_that_speaks_plain_irc_on_a_tls_port_fails_the_handshake_without_a_line_sent) {
  scriptedIrcServer server;
  server.send(":localhost NOTICE AUTH :BitlBee-IRCd initialized, please go on\r\n");
  recordingListener listener;
  ircClient client("127.0.0.1", server.port(), "&bitlbee", "me", &listener,
                   tlsSettings{linkSecurity::tls, {}, ""});
  client.start();
  pollToEnd(client);
  EXPECT_FALSE(client.isOpen());
  EXPECT_FALSE(client.certificateRefused().has_value());
  bool handshakeFailed = false;
  for (const std::string& call : listener.calls) handshakeFailed |= call.find("TLS handshake failed") != std::string::npos;
  EXPECT_TRUE(handshakeFailed) << testing::PrintToString(listener.calls);
  // Only the handshake's first record went out: no IRC line in the clear.
  EXPECT_EQ(server.bytes().find("NICK"), std::string::npos);
}

}  // namespace
