// The trust rule and the texts of a certificate that did not verify.
#include "tls/trustVerdict.h"

#include <mbedtls/x509.h>

// The verification result decides first, so a chain that verifies is accepted whatever pin is
// stored; the stored pin is looked at only after a failure, and with none stored the user is
// asked.
trustVerdict decideTrust(uint32_t flags, const std::string& presented, const std::string& trusted) {
  if (flags == 0) return trustVerdict::verified;
  if (trusted.empty()) return trustVerdict::unknown;
  return presented == trusted ? trustVerdict::pinned : trustVerdict::changed;
}

bool acceptsLogin(trustVerdict verdict) { return verdict == trustVerdict::verified || verdict == trustVerdict::pinned; }

std::string verifyFailureText(uint32_t flags) {
  struct reason {
    uint32_t bits;
    const char* text;
  };
  static constexpr reason reasons[] = {
      {MBEDTLS_X509_BADCERT_EXPIRED, "expired"},
      {MBEDTLS_X509_BADCERT_FUTURE, "not valid yet"},
      {MBEDTLS_X509_BADCERT_CN_MISMATCH, "issued for another name"},
      {MBEDTLS_X509_BADCERT_NOT_TRUSTED, "not signed by a known authority (self-signed?)"},
      {MBEDTLS_X509_BADCERT_REVOKED, "revoked"},
  };
  std::string text;
  uint32_t named = 0;
  for (const reason& each : reasons) {
    if ((flags & each.bits) == 0) continue;
    named |= each.bits;
    if (!text.empty()) text += "; ";
    text += each.text;
  }
  // Bits outside the five named ones are not listed separately but add one generic "not
  // acceptable"; for example, EXPIRED plus an unnamed bit gives "expired; not acceptable", and
  // flags with only unnamed bits still give a non-empty text.
  if ((flags & ~named) != 0) {
    if (!text.empty()) text += "; ";
    text += "not acceptable";
  }
  return text;
}

std::string fingerprintText(const unsigned char (&digest)[32]) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(32 * 3);
  for (unsigned char byte : digest) {
    // The colon goes before every byte except the first, so 32 bytes give 64 digits and 31 colons,
    // 95 characters in all, within the 96 reserved.
    if (!text.empty()) text.push_back(':');
    text.push_back(hex[byte >> 4]);
    text.push_back(hex[byte & 0x0F]);
  }
  return text;
}
