// A gateway certificate that did not verify and was not trusted: what the user is asked about.
#pragma once

#include <cstdint>
#include <string>

struct certificateQuestion {
  std::string fingerprint;  // SHA-256, as fingerprintText writes it
  std::string reasons;      // why it did not verify (verifyFailureText)
  bool changed = false;     // the user had trusted another certificate for this gateway
};
