// The XMPP account commands: quoting typed text for the gateway, the loopback-only TLS-off rule,
// refused input, the gateway's "added with tag" answer and its refusals.
#include "gateway/xmppAccount.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// A plain word goes unchanged, a blank is wrapped in double quotes, and a leading double quote or
// an inner single quote picks the other kind of quote. Text holding both kinds of quote cannot be
// carried, and empty text, line feeds, carriage returns, CTCP bytes and tabs are refused as well.
// UTF-8 bytes pass unchanged.
TEST(xmppAccount, a_typed_argument_is_sent_as_is_quoted_or_refused) {
  struct row {
    const char* what;
    std::string text;
    std::optional<std::string> sent;
  };
  const row rows[] = {
      {"a plain word", "secret", "secret"},
      {"a blank is quoted so it stays one argument", "my pass", "\"my pass\""},
      {"a leading quote would open a quoted argument", "\"abc", "'\"abc'"},
      {"a single quote goes inside double quotes", "it's", "\"it's\""},
      {"both quotes and a blank cannot be carried", "a' \"b", std::nullopt},
      {"both quotes are refused even without a blank", "a'\"b", std::nullopt},
      {"an empty value would shift the arguments", "", std::nullopt},
      {"a line feed would start another IRC line", "pw\nQUIT", std::nullopt},
      {"a carriage return likewise", "pw\rQUIT", std::nullopt},
      {"a CTCP byte", "\x01VERSION\x01", std::nullopt},
      {"a tab", "a\tb", std::nullopt},
      {"UTF-8 text is kept", "p\xC3\xA4ss", "p\xC3\xA4ss"},
  };
  for (const row& r : rows) EXPECT_EQ(gatewayArgument(r.text), r.sent) << r.what;
}

// Accepted are only a dotted 127 address of exactly four parts, each a number of at most 255,
// "localhost", and "::1" bare or in brackets. Empty parts, extra parts, trailing text, a longer
// name, other IPv6 spellings and the empty host are all refused.
TEST(xmppAccount, only_loopback_hosts_are_loopback) {
  struct row {
    const char* host;
    bool loopback;
  };
  const row rows[] = {
      {"127.0.0.1", true},     {"127.1.2.3", true},       {"127.255.255.255", true}, {"localhost", true},
      {"::1", true},           {"[::1]", true},           {"127.0.0", false},        {"127.0.0.1.5", false},
      {"127.0.0.256", false},  {"127.0.0.1x", false},     {"127.example.org", false}, {"128.0.0.1", false},
      {"10.0.0.1", false},     {"localhost.evil.org", false}, {"LOCALHOST2", false},  {"::2", false},
      {"0:0:0:0:0:0:0:1", false}, {"", false},            {"127..0.1", false},
  };
  for (const row& r : rows) EXPECT_EQ(isLoopbackHost(r.host), r.loopback) << r.host;
}

// The add command holds the address and the password as gatewayArgument carries it. Settings
// follow only as needed: the server's host without brackets, the port only when given, and "set
// tls false" only for a loopback host. With no server, a loopback domain in the address becomes
// the server. The record is always known, XMPP, and the address.
TEST(xmppAccount, the_plan_adds_the_account_and_sets_server_port_and_tls_only_as_needed) {
  struct row {
    const char* what;
    std::string address, password, server;
    std::string add;
    std::vector<std::string> settings;
  };
  const row rows[] = {
      {"a remote domain without a server: nothing set, TLS stays on", "joe@example.org", "pw", "",
       "account add jabber joe@example.org pw", {}},
      {"a remote server: server only, TLS stays on", "joe@example.org", "pw", "xmpp.example.net",
       "account add jabber joe@example.org pw", {"set server xmpp.example.net"}},
      {"a remote server with a port", "joe@example.org", "pw", "xmpp.example.net:5223",
       "account add jabber joe@example.org pw", {"set server xmpp.example.net", "set port 5223"}},
      {"a loopback server with a port turns TLS off", "alice@localhost", "alicepw", "127.0.0.1:5222",
       "account add jabber alice@localhost alicepw", {"set server 127.0.0.1", "set port 5222", "set tls false"}},
      {"a loopback domain is given as the server so it is not looked up", "alice@localhost", "pw", "",
       "account add jabber alice@localhost pw", {"set server localhost", "set tls false"}},
      {"a bracketed IPv6 loopback with a port", "a@example.org", "pw", "[::1]:5222",
       "account add jabber a@example.org pw", {"set server ::1", "set port 5222", "set tls false"}},
      {"a bare IPv6 loopback", "a@example.org", "pw", "::1", "account add jabber a@example.org pw",
       {"set server ::1", "set tls false"}},
      {"a remote IPv6 address keeps TLS", "a@example.org", "pw", "[2001:db8::1]:5222",
       "account add jabber a@example.org pw", {"set server 2001:db8::1", "set port 5222"}},
      {"a remote server on a loopback-looking domain keeps TLS", "a@localhost", "pw", "localhost.evil.org",
       "account add jabber a@localhost pw", {"set server localhost.evil.org"}},
      {"a password with a blank is quoted", "a@example.org", "two words", "",
       "account add jabber a@example.org \"two words\"", {}},
  };
  for (const row& r : rows) {
    std::optional<xmppAccountPlan> plan = makeXmppAccountPlan(r.address, r.password, r.server);
    ASSERT_TRUE(plan) << r.what;
    EXPECT_EQ(plan->addCommand, r.add) << r.what;
    EXPECT_EQ(plan->settings, r.settings) << r.what;
    EXPECT_EQ(plan->record, (accountRecord{accountStatus::known, "XMPP", r.address})) << r.what;
  }
}

// Each row breaks one rule: the address needs exactly one @ with both parts non-empty and no
// blank, quote, line end or slash. The password follows the gatewayArgument rules, and the server
// may hold no blank or quote. A port must be digits from 1 to 65535, the host must be non-empty,
// and a bracket must close with nothing but a port after it.
TEST(xmppAccount, hostile_or_malformed_input_is_refused_before_anything_is_sent) {
  struct row {
    const char* what;
    std::string address, password, server;
  };
  const row rows[] = {
      {"no @", "joe", "pw", ""},
      {"an empty user part", "@example.org", "pw", ""},
      {"an empty domain", "joe@", "pw", ""},
      {"two @", "joe@a@b", "pw", ""},
      {"a blank in the address would add an argument", "joe@example.org tls false", "pw", ""},
      {"a quote in the address", "jo\"e@example.org", "pw", ""},
      {"a line feed in the address", "joe@example.org\nQUIT", "pw", ""},
      {"a domain with a slash", "joe@example.org/res", "pw", ""},
      {"an empty password", "joe@example.org", "", ""},
      {"a password ending the IRC line", "joe@example.org", "pw\r\nQUIT :x", ""},
      {"a password with both quotes and a blank", "joe@example.org", "a\" 'b", ""},
      {"a server with a blank smuggling a setting", "joe@example.org", "pw", "127.0.0.1 tls false"},
      {"a server with a quote", "joe@example.org", "pw", "host\"x"},
      {"a port that is not a number", "joe@example.org", "pw", "host:52x2"},
      {"port zero", "joe@example.org", "pw", "host:0"},
      {"a port above 65535", "joe@example.org", "pw", "host:65536"},
      {"an empty port", "joe@example.org", "pw", "host:"},
      {"an empty host", "joe@example.org", "pw", ":5222"},
      {"an unclosed bracket", "joe@example.org", "pw", "[::1:5222"},
      {"text after the bracket", "joe@example.org", "pw", "[::1]x"},
  };
  for (const row& r : rows) EXPECT_FALSE(makeXmppAccountPlan(r.address, r.password, r.server)) << r.what;
}

TEST(xmppAccount, the_gateway_s_answers_give_the_new_tag_and_mark_refusals) {
  // The tag is the single word after "added with tag "; nothing there, two words, or any other
  // success text gives no tag.
  EXPECT_EQ(addedAccountTag("Account successfully added with tag jabber"), "jabber");
  EXPECT_EQ(addedAccountTag("Account successfully added with tag jabber2"), "jabber2");
  EXPECT_EQ(addedAccountTag("Account successfully added with tag "), std::nullopt);
  EXPECT_EQ(addedAccountTag("Account successfully added with tag a b"), std::nullopt);
  EXPECT_EQ(addedAccountTag("Account successfully created"), std::nullopt);

  struct row {
    const char* text;
    bool refusal;
  };
  // Unknown protocols and accounts, login errors, illegal ports and settings that need the account
  // off-line count as refusals. Progress lines, the answer that adds an account, a setting's echo
  // and the plugin message do not.
  const row rows[] = {
      {"Unknown protocol", true},
      {"Could not find account `nosuch'.", true},
      {"jabber - Login error: Authentication failure", true},
      {"jabber2 - Login error: Could not connect to server", true},
      {"jabber - Logging in: Illegal port number", true},
      {"This setting can only be changed when the account is off-line", true},
      {"Account successfully added with tag jabber", false},
      {"jabber - Logging in: Logged in", false},
      {"jabber - Logging in: Connecting", false},
      {"server = `127.0.0.1'", false},
      {"The protocol plugin is not installed or could not be loaded.", false},
  };
  for (const row& r : rows) EXPECT_EQ(isAccountRefusal(r.text), r.refusal) << r.text;
}
