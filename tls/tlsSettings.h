// How a connection to the gateway is secured: plain, or TLS with these roots and the fingerprint
// the user once trusted for this gateway.
#pragma once

#include <string>
#include <vector>

enum class linkSecurity { plain, tls };

struct tlsSettings {
  linkSecurity security = linkSecurity::plain;
  // PEM files of root certificates, read at each handshake (a missing one adds none).
  std::vector<std::string> rootFiles;
  // The fingerprint the user trusted for this gateway (tls/trustVerdict.h); empty: none.
  std::string trustedFingerprint;
};
