// The gateway certificates the user chose to trust: one small file per gateway in the plug-in
// folder ("trusted-HOST-PORT.sha256", the certificate's SHA-256 fingerprint), replaced whole.
#pragma once

#include <cstdint>
#include <string>

class trustStore {
 public:
  // folder: where the files are (the plug-in folder: "." once the run has entered it).
  explicit trustStore(std::string folder = ".") : folder(std::move(folder)) {}

  // The fingerprint trusted for host and port; empty when there is none or the file does not
  // hold one (a damaged file counts as none, so the user is asked again).
  std::string trusted(const std::string& host, int32_t port) const;
  // Writes the fingerprint through a temporary file renamed over the old one; false on failure.
  bool trust(const std::string& host, int32_t port, const std::string& fingerprint) const;

  // The file of host and port: characters other than letters, digits, '.' and '-' become '_'.
  std::string pathOf(const std::string& host, int32_t port) const;
  // 32 pairs of upper-case hexadecimal digits joined by ':'.
  static bool isFingerprint(const std::string& text);

 private:
  std::string folder;
};
