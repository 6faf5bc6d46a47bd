// The account commands and the gateway's account texts, without a connection.
#include <gtest/gtest.h>

#include "gateway/accountAddCommand.h"
#include "gateway/accountListLine.h"
#include "gateway/accountNotice.h"
#include "gateway/imServers.h"
#include "gateway/rootAnswer.h"

// The table drives parseAccountListLine over two layouts. The older one is "N. PROTOCOL, handle",
// where the number must end in a dot and the protocol in a comma. The current one is " N (tag):
// protocol, handle (state)" and also yields the gateway tag as a fourth field. In the current
// layout only "(connected)" gives loggedIn; any other state in parentheses, even two words, stays
// known. Headers and every malformed line must give nullopt.
TEST(accountListLine, lines_of_the_account_list_give_records_or_nothing) {
  struct row {
    const char* what;
    std::string text;
    // nullopt means the line is no account record at all and must be skipped, not read as an empty
    // record.
    std::optional<accountRecord> expected;
  };
  // In the older layout the word count decides. "1. OSCAR, 777 on host" has five words and is kept
  // only because OSCAR is the protocol whose host picks ICQ or TOC. Five or six words with any
  // other protocol, or seven words with any protocol, give nothing.
  const row rows[] = {
      {"three words", "0. MSN, mary", accountRecord{accountStatus::known, "MSN", "mary"}},
      {"four words", "3. JABBER, joe@gmail.com (connected)", accountRecord{accountStatus::known, "JABBER", "joe@gmail.com"}},
      {"an older jabber account off the GTalk domain has the XMPP form's icon", "3. JABBER, joe@example.org",
       accountRecord{accountStatus::known, "XMPP", "joe@example.org"}},
      {"OSCAR on the ICQ host is ICQ", std::string("1. OSCAR, 777 on ") + icqLoginHost, accountRecord{accountStatus::known, "ICQ", "777"}},
      {"OSCAR on another host is AIM", "2. OSCAR, aimname on otherhost (connected)", accountRecord{accountStatus::known, "TOC", "aimname"}},
      {"two words", "Account list:", std::nullopt},
      {"seven words", "0. MSN, mary on a b c", std::nullopt},
      {"five words but not OSCAR", std::string("1. MSN, 777 on ") + icqLoginHost, std::nullopt},
      {"six words but not OSCAR", "1. YAHOO, x on host (connected)", std::nullopt},
      {"no dot after the number", "0 MSN, mary", std::nullopt},
      {"no comma after the tag", "0. MSN mary", std::nullopt},
      {"the current layout: a jabber account has the XMPP form's icon", " 0 (jabber): jabber, alice@localhost",
       accountRecord{accountStatus::known, "XMPP", "alice@localhost", "jabber"}},
      {"the current layout, a jabber account on the GTalk domain has the GTalk form's icon",
       " 0 (jabber): jabber, joe@GMAIL.com", accountRecord{accountStatus::known, "JABBER", "joe@GMAIL.com", "jabber"}},
      {"the current layout, connected: logged in already", " 0 (jabber): jabber, alice@localhost (connected)",
       accountRecord{accountStatus::loggedIn, "XMPP", "alice@localhost", "jabber"}},
      {"the current layout, connecting: not yet", " 0 (jabber): jabber, alice@localhost (connecting)",
       accountRecord{accountStatus::known, "XMPP", "alice@localhost", "jabber"}},
      {"the current layout, a two-word state", " 1 (jabber2): jabber, carol@localhost (awaiting reconnect)",
       accountRecord{accountStatus::known, "XMPP", "carol@localhost", "jabber2"}},
      {"the current layout, a three-digit index", "100 (tw): twitter, someone", accountRecord{accountStatus::known, "TWITTER", "someone", "tw"}},
      {"current layout, no tag in parentheses", " 0 jabber: jabber, alice@localhost", std::nullopt},
      {"current layout, empty tag", " 0 (): jabber, alice@localhost", std::nullopt},
      {"current layout, no comma after the protocol", " 0 (jabber): jabber alice@localhost", std::nullopt},
      {"current layout, no handle", " 0 (jabber): jabber,", std::nullopt},
      {"current layout, a letter in the index", " 0a (jabber): jabber, alice@localhost", std::nullopt},
      {"current layout, text after the handle not in parentheses", " 0 (jabber): jabber, alice@localhost on x",
       std::nullopt},
      {"current layout, an unclosed state", " 0 (jabber): jabber, alice@localhost (connected", std::nullopt},
      {"the header of the current gateway", "Account list:", std::nullopt},
  };
  // Each expected record is compared whole, so status, protocol, name and tag must all match; the
  // row's text is printed to say which case broke.
  for (const row& r : rows) EXPECT_EQ(parseAccountListLine(r.text), r.expected) << r.what;
}

// The rows pin down how recogniseRootAnswer matches. Matching is case-sensitive, and the older and
// current wordings map to the same answer. An acceptance may be followed only by a blank
// ("Password accepted and more") or nothing, so "Password acceptedness" is other. A refusal must
// match exactly, so "Incorrect password!" is other. The take-over question and its "Accepted:"
// echo differ only in their first word, and only the question is takeOverQuestion.
TEST(rootAnswer, root_texts_of_both_gateways_answer_the_login_or_not) {
  struct row {
    const char* what;
    const char* text;
    rootAnswer answer;
  };
  const row rows[] = {
      {"the older acceptance", "Password accepted", rootAnswer::accepted},
      {"the current acceptance", "Password accepted, settings and accounts loaded", rootAnswer::accepted},
      {"an acceptance followed by a blank", "Password accepted and more", rootAnswer::accepted},
      {"a longer word is not an acceptance", "Password acceptedness", rootAnswer::other},
      {"the acceptance in lower case", "password accepted", rootAnswer::other},
      {"the older registration answer", "Password successfully changed", rootAnswer::accepted},
      {"the current registration answer", "Account successfully created", rootAnswer::accepted},
      {"the older refusal", "Incorrect Password", rootAnswer::refused},
      {"the current refusal", "Incorrect password", rootAnswer::refused},
      {"a refusal with more text", "Incorrect password!", rootAnswer::other},
      {"identifying a nick the gateway does not know", "The nick is (probably) not registered", rootAnswer::refused},
      {"a second register on one connection", "Error registering", rootAnswer::refused},
      {"a taken nick", "Nick is already registered", rootAnswer::refused},
      {"the end of the list", "End of account list", rootAnswer::accountListEnd},
      {"the list header", "Account list:", rootAnswer::other},
      {"the password setting", "Setting changed successfully", rootAnswer::other},
      {"the question about a session still open",
       "New request: You're already connected to this server. Would you like to take over this session?",
       rootAnswer::takeOverQuestion},
      {"the answer to yes", "Accepted: You're already connected to this server. Would you like to take over this session?",
       rootAnswer::other},
      {"the session taken over", "You've successfully taken over your old session", rootAnswer::takenOver},
      {"empty", "", rootAnswer::other},
  };
  // Any text not in the table, the empty text included, must come out as rootAnswer::other rather
  // than as a guess.
  for (const row& r : rows) EXPECT_EQ(recogniseRootAnswer(r.text), r.answer) << r.what;
}

// makeAccountAddCommand maps the numbers 0 to 4 to an add command, then settings addressed as
// protocol(handle). Types 0 and 1 both add an oscar account and differ only in the login server,
// which also sets the record's protocol to TOC or ICQ. Type 3 sends three settings, for server,
// port 5223 and ssl. The record it returns is always known and carries no tag.
TEST(accountAddCommand, each_type_adds_the_account_then_sets_its_login_server_by_protocol_and_handle) {
  struct row {
    int32_t type;
    std::vector<std::string> commands;
    accountRecord record;
  };
  const row rows[] = {
      {0, {"account add oscar u p", "account oscar(u) set server login.oscar.aol.com"}, {accountStatus::known, "TOC", "u"}},
      {1, {"account add oscar u p", "account oscar(u) set server login.icq.com"}, {accountStatus::known, "ICQ", "u"}},
      {2, {"account add msn u p"}, {accountStatus::known, "MSN", "u"}},
      {3,
       {"account add jabber u@gmail.com p", "account jabber(u@gmail.com) set server talk.google.com",
        "account jabber(u@gmail.com) set port 5223", "account jabber(u@gmail.com) set ssl true"},
       {accountStatus::known, "JABBER", "u@gmail.com"}},
      {4, {"account add yahoo u p"}, {accountStatus::known, "YAHOO", "u"}},
  };
  for (const row& r : rows) {
    // The raw integer is cast, as a value from outside would be; ASSERT ends the row before an
    // empty optional could be dereferenced.
    std::optional<accountAddCommand> add = makeAccountAddCommand(static_cast<accountType>(r.type), "u", "p");
    ASSERT_TRUE(add.has_value()) << r.type;
    EXPECT_EQ(add->commands, r.commands);
    EXPECT_EQ(add->record, r.record);
  }
  // 5 is one past the last type in the table and -1 is below the first; neither may produce a
  // command.
  EXPECT_FALSE(makeAccountAddCommand(static_cast<accountType>(5), "u", "p").has_value());
  EXPECT_FALSE(makeAccountAddCommand(static_cast<accountType>(-1), "u", "p").has_value());
}

// parseAccountNotice wants "tag - text" with exactly one blank before the dash and a non-empty tag
// of at most 64 bytes, without quotes or control bytes. The older "Logged in" form sets
// olderGateway. A reconnect needs unsigned digits, six at most, and two dots, so "1000000" and "5
// seconds." are refused. Error reasons lose formatting and control bytes: "\x02bad\x02
// \x1b[2Jthing\x7f" keeps only "bad [2Jthing". An empty reason gives no notice.
TEST(accountNotice, the_gateway_s_notices_say_which_account_logged_in_signed_off_or_failed) {
  struct row {
    const char* what;
    std::string text;
    std::optional<accountNotice> notice;
  };
  // The builder's defaults let each row name only the fields it sets. Notices that are neither
  // errors nor reconnects must carry an empty reason and 0 seconds.
  const auto notice = [](const char* tag, accountEvent event, bool older = false, const char* reason = "",
                          uint32_t seconds = 0) {
    accountNotice made;
    made.tag = tag;
    made.event = event;
    made.olderGateway = older;
    made.reason = reason;
    made.seconds = seconds;
    return made;
  };
  const row rows[] = {
      {"the older log-in", "MSN - Logged in", notice("MSN", accountEvent::loggedIn, true)},
      {"the current log-in", "jabber - Logging in: Logged in", notice("jabber", accountEvent::loggedIn)},
      {"the current log-in of a second account", "jabber2 - Logging in: Logged in",
       notice("jabber2", accountEvent::loggedIn)},
      {"signing off", "jabber - Signing off..", notice("jabber", accountEvent::signedOff)},
      {"signing off after a failed log-in", "jabber2 - Logging in: Signing off..",
       notice("jabber2", accountEvent::signedOff)},
      {"a log-in error", "jabber - Login error: Authentication failure",
       notice("jabber", accountEvent::loginFailed, false, "Authentication failure")},
      {"a log-in error naming the server", "jabber2 - Login error: Could not connect to server",
       notice("jabber2", accountEvent::loginFailed, false, "Could not connect to server")},
      {"an attempt starts", "jabber - Logging in: Connecting", notice("jabber", accountEvent::connecting)},
      {"the request for the buddy list", "jabber - Logging in: Authenticated, requesting buddy list", std::nullopt},
      {"an error after log-in is followed by its own sign-off", "jabber - Error: Short write() to server",
       notice("jabber", accountEvent::failed, false, "Short write() to server")},
      {"the IM server going away", "jabber - Error: Stream error: system-shutdown: Received SIGTERM",
       notice("jabber", accountEvent::failed, false, "Stream error: system-shutdown: Received SIGTERM")},
      {"an error's formatting and control bytes are not kept", "jabber - Error: \x02" "bad\x02 \x1b[2Jthing\x7f",
       notice("jabber", accountEvent::failed, false, "bad [2Jthing")},
      {"an error without words", "jabber - Error: ", std::nullopt},
      {"a log-in error without words", "jabber - Login error: ", std::nullopt},
      {"an illegal port is a log-in error", "jabber - Logging in: Illegal port number",
       notice("jabber", accountEvent::loginFailed, false, "Illegal port number")},
      {"the gateway tries again itself", "jabber - Reconnecting in 5 seconds..",
       notice("jabber", accountEvent::reconnecting, false, "", 5)},
      {"the gateway tries again after a long wait", "jabber2 - Reconnecting in 300 seconds..",
       notice("jabber2", accountEvent::reconnecting, false, "", 300)},
      {"a reconnect without a number", "jabber - Reconnecting in  seconds..", std::nullopt},
      {"a reconnect with a sign", "jabber - Reconnecting in -5 seconds..", std::nullopt},
      {"a reconnect with seven digits", "jabber - Reconnecting in 1000000 seconds..", std::nullopt},
      {"a reconnect with one dot", "jabber - Reconnecting in 5 seconds.", std::nullopt},
      {"the older progress notice", "MSN - Logging in", std::nullopt},
      {"more after Logged in", "jabber - Logging in: Logged in again", std::nullopt},
      {"signing off with one dot", "jabber - Signing off.", std::nullopt},
      {"no dash", "Signing off..", std::nullopt},
      {"the first '-' is the last byte", "jabber -", std::nullopt},
      {"a blank line", " ", std::nullopt},
      {"the first '-' is the last byte of an older notice", "MSN -", std::nullopt},
      {"one byte after the '-'", "MSN -x", std::nullopt},
      {"no '-' before Logged in", "Logged in", std::nullopt},
      {"no blank before the '-'", "JABBER-xLogged in", std::nullopt},
      {"two blanks before the '-'", "jabber  - Signing off..", std::nullopt},
      {"no tag", " - Signing off..", std::nullopt},
      {"a tag with a quote cannot go back into a command", "ja'bber - Signing off..", std::nullopt},
      {"a tag with a control byte", "ja\x01" "bber - Signing off..", std::nullopt},
      {"a tag longer than 64 bytes", std::string(65, 't') + " - Signing off..", std::nullopt},
      {"something after the older Logged in", "MSN - Logged in now", std::nullopt},
      {"no dash before the current Logged in", "Logging in: Logged in", std::nullopt},
  };
  // accountNotice is compared whole, so a stray reason or seconds value on a log-in or sign-off
  // fails the row.
  for (const row& r : rows) EXPECT_EQ(parseAccountNotice(r.text), r.notice) << r.what;
  // The reason is reasonLimit - 1 'x' bytes followed by the two-byte é. Keeping é would take
  // reasonLimit + 1 bytes, and a cut at reasonLimit would fall inside it. The parser has to step
  // back before é, so exactly the x's remain.
  const std::string longError = "jabber - Error: " + std::string(reasonLimit - 1, 'x') + "\xC3\xA9 and more";
  const std::optional<accountNotice> cut = parseAccountNotice(longError);
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(cut->reason, std::string(reasonLimit - 1, 'x')) << "a long reason is cut before a character it would split";
}

// reasonNeedsTheUser is true only for reasons that switching the account on again cannot change: a
// wrong password, an illegal port, a TLS mismatch, or the account in use elsewhere. The match is
// exact and case-sensitive, so the lower-case "authentication failure" and the empty reason both
// give false.
TEST(accountNotice, only_reasons_that_switching_on_cannot_mend_wait_for_the_user) {
  struct row {
    const char* reason;
    bool needsTheUser;
  };
  const row rows[] = {
      {"Authentication failure", true},
      {"Illegal port number", true},
      {"TLS is turned on for this account, but is not supported by this server", true},
      {"Account and resource used from a different location", true},
      {"Stream error: conflict: Replaced by new connection", true},
      {"Stream error: system-shutdown: Received SIGTERM", false},
      {"Could not connect to server", false},
      {"Short write() to server", false},
      {"", false},
      {"authentication failure", false},
  };
  for (const row& r : rows) EXPECT_EQ(reasonNeedsTheUser(r.reason), r.needsTheUser) << r.reason;
}

// accountsNamedBy returns the indices of the records a notice is about, in list order. A tag
// carried by a record matches only exactly, and case counts. When no record carries the tag,
// current notices fall back to the protocol in any case, with "jabber" also covering XMPP records,
// but never JABBER2 or JABBE. The older log-in compares the protocol of untagged records exactly,
// so "MSN" names mary and "msn" names mo.
TEST(accountNotice, a_notice_names_the_records_of_its_gateway_tag_else_of_its_protocol) {
  const std::vector<accountRecord> listed = {
      {accountStatus::known, "JABBER", "alice@localhost", "jabber"},
      {accountStatus::known, "JABBER", "carol@localhost", "jabber2"},
      {accountStatus::known, "TWITTER", "someone", "tw"},
  };
  const std::vector<accountRecord> older = {{accountStatus::known, "MSN", "mary"}, {accountStatus::known, "msn", "mo"}, {accountStatus::known, "JABBER", "joe"}};
  const std::vector<accountRecord> protocols = {
      {accountStatus::known, "JABBER", "a"}, {accountStatus::known, "jabber", "b"}, {accountStatus::known, "JABBER2", "c"}, {accountStatus::known, "JABBE", "d"}, {accountStatus::known, "MSN", "e"}};
  const std::vector<accountRecord> addedHere = {{accountStatus::known, "JABBER", "joe@gmail.com"}, {accountStatus::known, "MSN", "mary"}};
  const std::vector<accountRecord> xmppAddedHere = {{accountStatus::known, "XMPP", "a@example.org"}, {accountStatus::known, "MSN", "mary"}};
  const std::vector<accountRecord> onlySecondTag = {{accountStatus::known, "TWITTER", "someone", "tw"},
                                                    {accountStatus::known, "JABBER", "carol@localhost", "jabber2"}};
  struct row {
    const char* what;
    const char* text;
    const std::vector<accountRecord>* accounts;
    std::vector<size_t> named;
  };
  const row rows[] = {
      {"the first jabber account by its tag", "jabber - Logging in: Logged in", &listed, {0}},
      {"the second jabber account, not the first", "jabber2 - Logging in: Logged in", &listed, {1}},
      {"a sign-off of the second", "jabber2 - Signing off..", &listed, {1}},
      {"a tag nobody carries and no such protocol", "icq - Signing off..", &listed, {}},
      {"a tag that differs only in case is another tag", "JABBER2 - Signing off..", &listed, {}},
      {"the only jabber account, whose tag is jabber2, under its protocol's name",
       "jabber - Logging in: Logged in", &onlySecondTag, {1}},
      {"the older log-in names its tag exactly", "MSN - Logged in", &older, {0}},
      {"the older log-in of a tag in another case", "msn - Logged in", &older, {1}},
      {"the current log-in names its protocol's records in any case, not a longer or shorter tag",
       "jabber - Logging in: Logged in", &protocols, {0, 1}},
      {"the current log-in names untagged records in any case", "jabber - Logging in: Logged in", &older, {2}},
      {"records added here, by protocol", "jabber - Login error: Authentication failure", &addedHere, {0}},
      {"XMPP records added here, by the jabber protocol", "jabber - Signing off..", &xmppAddedHere, {0}},
      {"an empty list", "jabber - Signing off..", nullptr, {}},
  };
  // A null list pointer is replaced by this empty list, so the call always gets a list; an empty
  // list names nothing.
  const std::vector<accountRecord> none;
  for (const row& r : rows) {
    std::optional<accountNotice> notice = parseAccountNotice(r.text);
    ASSERT_TRUE(notice.has_value()) << r.what;
    // The expected indices are ordered, so the result must keep the records' list order.
    EXPECT_EQ(accountsNamedBy(*notice, r.accounts ? *r.accounts : none), r.named) << r.what;
  }
}
