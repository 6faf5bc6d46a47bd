// The trust rule as a table, the texts of the verification's failures, the fingerprint's form.
#include <gtest/gtest.h>
#include <mbedtls/x509.h>

#include "tls/trustVerdict.h"

namespace {

// The fingerprint of the certificate being checked; every row of the table passes it as the
// presented one.
const std::string shown = "AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99";
// Differs from shown only in its first pair, so rows using it test a trusted fingerprint that is
// wrong by one byte.
const std::string other = "11:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99";

// The rows show the rule: with no verification flags the verdict is verified whatever was trusted;
// with a failing flag a trusted fingerprint equal to shown gives pinned, even when expired, a
// different one gives changed, and none gives unknown.
TEST(trustVerdict, each_case_of_a_certificate_and_a_trusted_fingerprint_gets_its_verdict) {
  struct row {
    const char* what;
    uint32_t flags;
    std::string trusted;
    trustVerdict verdict;
    // What acceptsLogin must say for that verdict: true only for verified and pinned in these
    // rows.
    bool goesOn;
  };
  const row rows[] = {
      {"verified, never trusted one by hand", 0, "", trustVerdict::verified, true},
      {"verified, another one trusted before (a proper certificate now)", 0, other, trustVerdict::verified, true},
      {"unknown: self-signed, nothing trusted", MBEDTLS_X509_BADCERT_NOT_TRUSTED, "", trustVerdict::unknown, false},
      {"trusted: self-signed, this very one trusted", MBEDTLS_X509_BADCERT_NOT_TRUSTED, shown, trustVerdict::pinned, true},
      {"changed: self-signed, another one trusted", MBEDTLS_X509_BADCERT_NOT_TRUSTED, other, trustVerdict::changed, false},
      {"expired, nothing trusted", MBEDTLS_X509_BADCERT_EXPIRED, "", trustVerdict::unknown, false},
      {"expired, this very one trusted", MBEDTLS_X509_BADCERT_EXPIRED, shown, trustVerdict::pinned, true},
      {"wrong name, nothing trusted", MBEDTLS_X509_BADCERT_CN_MISMATCH, "", trustVerdict::unknown, false},
      {"wrong name, another one trusted", MBEDTLS_X509_BADCERT_CN_MISMATCH, other, trustVerdict::changed, false},
  };
  for (const row& r : rows) {
    // Labels any failing expectation with the row's description, since the loop gives no other
    // sign of which row failed.
    SCOPED_TRACE(r.what);
    const trustVerdict verdict = decideTrust(r.flags, shown, r.trusted);
    EXPECT_EQ(verdict, r.verdict);
    EXPECT_EQ(acceptsLogin(verdict), r.goesOn);
  }
}

TEST(trustVerdict, a_certificate_without_a_fingerprint_never_matches_an_empty_trust) {
  // No certificate at all gives no fingerprint: an empty trusted fingerprint means "none".
  EXPECT_EQ(decideTrust(MBEDTLS_X509_BADCERT_MISSING, "", ""), trustVerdict::unknown);
}

TEST(trustVerdict, the_reasons_name_each_failure_and_anything_else_as_not_acceptable) {
  EXPECT_EQ(verifyFailureText(0), "");
  // Two flags at once give both texts, joined by "; " in this order.
  EXPECT_EQ(verifyFailureText(MBEDTLS_X509_BADCERT_EXPIRED | MBEDTLS_X509_BADCERT_CN_MISMATCH),
            "expired; issued for another name");
  EXPECT_EQ(verifyFailureText(MBEDTLS_X509_BADCERT_NOT_TRUSTED), "not signed by a known authority (self-signed?)");
  // A flag with no text of its own falls back to "not acceptable".
  EXPECT_EQ(verifyFailureText(MBEDTLS_X509_BADCERT_BAD_KEY), "not acceptable");
}

TEST(trustVerdict, a_fingerprint_is_32_upper_case_pairs_joined_by_colons) {
  unsigned char digest[32];
  // Bytes run 7, 15, 23 and on up to 31 * 8 + 7 = 255, so both ends of the range appear.
  for (int i = 0; i < 32; ++i) digest[i] = static_cast<unsigned char>(i * 8 + 7);
  const std::string text = fingerprintText(digest);
  // 32 pairs of two characters plus 31 colons: 64 + 31 = 95.
  EXPECT_EQ(text.size(), 95u);
  // 7, 15, 23 and 31 as 07, 0F, 17 and 1F show the zero padding and upper-case hex digits.
  EXPECT_EQ(text.substr(0, 12), "07:0F:17:1F:");
  EXPECT_EQ(text.substr(text.size() - 2), "FF");
}

}  // namespace
