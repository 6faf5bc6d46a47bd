// A TLS front (stunnel, through demo/tlsFront.sh) before a plain port on 127.0.0.1, for the tests:
// its certificate signed by a test authority (kept per folder), self-signed, or expired, and issued
// for a given name. Stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

class tlsFront {
 public:
  // kind: "signed", "self-signed" or "expired"; name: the name the certificate is issued for
  // (empty: 127.0.0.1). folder holds the authority; fronts made with one folder share it. port:
  // where the front listens (0: a free port).
  tlsFront(const std::string& folder, uint16_t plainPort, const std::string& kind = "signed",
           const std::string& name = "", uint16_t port = 0);
  ~tlsFront();
  tlsFront(const tlsFront&) = delete;
  tlsFront& operator=(const tlsFront&) = delete;

  // Whether stunnel is installed (the tests that need it skip otherwise).
  static bool available();

  bool listening() const { return up; }
  uint16_t port() const { return acceptPort; }
  // The authority's certificate: the client's own roots file.
  std::string rootsFile() const { return folder + "/ca/ca.crt"; }
  // What the front logged, for a failure message.
  std::string log() const;

 private:
  std::string folder;
  uint16_t acceptPort = 0;
  pid_t pid = -1;
  bool up = false;
};
