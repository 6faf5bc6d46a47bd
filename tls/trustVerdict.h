// Whether a gateway's certificate lets the login go on: the verification's result against the
// fingerprint the user once trusted for this gateway (if any).
#pragma once

#include <cstdint>
#include <string>

enum class trustVerdict {
  verified,   // the chain reaches a root of the bundle and the name matches: go on
  pinned,     // it does not verify, but it is the very certificate the user trusted: go on
  unknown,    // it does not verify and the user never trusted one for this gateway: ask
  changed,    // it does not verify and differs from the one the user trusted: warn and ask
};

// flags: the verification's result (mbedTLS's MBEDTLS_X509_BADCERT_* bits; 0 when it verified).
// presented and trusted are SHA-256 fingerprints as fingerprintText writes them; trusted is empty
// when the user never trusted a certificate of this gateway. A certificate that verifies is taken
// even when another one was trusted before (a self-hosted gateway that got a proper certificate).
trustVerdict decideTrust(uint32_t flags, const std::string& presented, const std::string& trusted);

// Goes on to the login.
bool acceptsLogin(trustVerdict verdict);

// Why a certificate did not verify, in a few words each, joined by "; " ("expired", "issued for
// another name", "not signed by a known authority (self-signed?)"); empty for 0.
std::string verifyFailureText(uint32_t flags);

// 32 bytes as 64 upper-case hexadecimal digits in pairs joined by ':'.
std::string fingerprintText(const unsigned char (&digest)[32]);
