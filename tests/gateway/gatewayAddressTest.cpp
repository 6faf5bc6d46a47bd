// The login file's server word: schemes, ports, IPv6 literals, the bare host's rule, and junk.
#include <gtest/gtest.h>

#include "gateway/gatewayAddress.h"
#include "gateway/trustStore.h"
#include "platform/regularFile.h"

namespace {

// ircs defaults to TLS on 6697 and irc to plain on 6667. The scheme is read without regard to
// case, the host keeps its case, and one trailing slash is allowed.
TEST(gatewayAddress, server_words_give_their_host_port_and_security) {
  struct row {
    const char* word;
    const char* host;
    int32_t port;
    linkSecurity security;
  };
  const linkSecurity tls = linkSecurity::tls;
  const linkSecurity plain = linkSecurity::plain;
  const row rows[] = {
      {"ircs://im.example.org", "im.example.org", 6697, tls},
      {"ircs://im.example.org:7000", "im.example.org", 7000, tls},
      {"IRCS://Im.Example.org/", "Im.Example.org", 6697, tls},
      {"irc://im.example.org", "im.example.org", 6667, plain},
      {"irc://im.example.org:6697", "im.example.org", 6697, plain},
      {"ircs://127.0.0.1", "127.0.0.1", 6697, tls},
      // A bare host: this machine's own addresses stay plain on 6667, any other host is TLS on 6697.
      {"127.0.0.1", "127.0.0.1", 6667, plain},
      {"127.0.18.5", "127.0.18.5", 6667, plain},
      {"localhost", "localhost", 6667, plain},
      {"im.bitlbee.org", "im.bitlbee.org", 6697, tls},
      {"192.168.1.20", "192.168.1.20", 6697, tls},
      {"128.0.0.1", "128.0.0.1", 6697, tls},
      {"127.0.0.1.example.org", "127.0.0.1.example.org", 6697, tls},
      {"im.example.org:6667", "im.example.org", 6667, tls},
      {"127.0.0.1:7000", "127.0.0.1", 7000, plain},
      // IPv6 literals: in brackets with a port, bare without one.
      {"ircs://[2001:db8::1]:7000", "2001:db8::1", 7000, tls},
      {"irc://[::1]", "::1", 6667, plain},
      {"[::1]", "::1", 6667, plain},
      {"::1", "::1", 6667, plain},
      {"2001:db8::1", "2001:db8::1", 6697, tls},
      {"ircs://[::ffff:127.0.0.1]:6697", "::ffff:127.0.0.1", 6697, tls},
  };
  for (const row& r : rows) {
    // SCOPED_TRACE labels every failure with the word that caused it.
    SCOPED_TRACE(r.word);
    const std::optional<gatewayAddress> address = gatewayAddress::parse(r.word);
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(address->host, r.host);
    EXPECT_EQ(address->port, r.port);
    EXPECT_EQ(address->security, r.security);
  }
}

TEST(gatewayAddress, junk_is_no_address) {
  // The words refused include a missing host, other schemes, user parts, paths and queries, empty,
  // zero, out-of-range or non-numeric ports, broken brackets, IPv4 inside brackets, a leading dash
  // or dot, a blank and a bad IPv6 literal.
  for (const char* word :
       {"", "ircs://", "irc://:6667", "http://im.example.org", "ircs:/im.example.org", "ircs://user@im.example.org",
        "ircs://im.example.org/path", "ircs://im.example.org:", "ircs://im.example.org:0", "ircs://im.example.org:65536",
        "ircs://im.example.org:66a", "ircs://im.example.org:123456", "ircs://[::1", "ircs://[::1]x", "ircs://[::1]:",
        "ircs://[nothex::1]", "ircs://[127.0.0.1]", "ircs://im.example.org:6697:1", "-oProxy", ".hidden",
        "im example", "ircs://im.example.org?x", "1:::2"}) {
    SCOPED_TRACE(word);
    EXPECT_FALSE(gatewayAddress::parse(word).has_value());
  }
  // 300 characters is longer than any host name.
  EXPECT_FALSE(gatewayAddress::parse(std::string(300, 'a')).has_value()) << "longer than any host name";
}

TEST(gatewayAddress, the_written_form_always_names_scheme_and_port) {
  // text() always writes the scheme and the port, and puts brackets around an IPv6 host.
  EXPECT_EQ(gatewayAddress::parse("im.example.org")->text(), "ircs://im.example.org:6697");
  EXPECT_EQ(gatewayAddress::parse("127.0.0.1")->text(), "irc://127.0.0.1:6667");
  EXPECT_EQ(gatewayAddress::parse("ircs://[::1]:7000")->text(), "ircs://[::1]:7000");
}

TEST(trustStore, a_trusted_fingerprint_is_kept_per_gateway_and_a_damaged_file_counts_as_none) {
  const std::string folder = testing::TempDir();
  const trustStore store(folder);
  const std::string fingerprint =
      "AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99";
  // Colons and slashes in the host become underscores, so the file name stays inside the folder.
  EXPECT_EQ(store.pathOf("::1", 6697), folder + "/trusted-__1-6697.sha256");
  EXPECT_EQ(store.pathOf("../up", 1), folder + "/trusted-.._up-1.sha256") << "no folder part survives";
  ASSERT_TRUE(store.trust("gw.example.org", 6697, fingerprint));
  EXPECT_EQ(store.trusted("gw.example.org", 6697), fingerprint);
  // Fingerprints are stored per host and port pair.
  EXPECT_EQ(store.trusted("gw.example.org", 7000), "") << "another port is another gateway";
  EXPECT_FALSE(store.trust("gw.example.org", 6697, "not a fingerprint"));
  // Writing the file without its first character leaves a damaged fingerprint, which trusted()
  // must read as no fingerprint at all.
  ASSERT_TRUE(replaceFileText(store.pathOf("gw.example.org", 6697), fingerprint.substr(1) + "\n", 0600));
  EXPECT_EQ(store.trusted("gw.example.org", 6697), "");
}

}  // namespace
