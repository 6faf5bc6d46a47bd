// Reading and replacing the per-gateway trust files.
#include "gateway/trustStore.h"

#include <cctype>

#include "platform/regularFile.h"

namespace {
// 32 bytes as two hex digits each, with 31 colons between them: 95 characters.
constexpr size_t fingerprintLength = 32 * 3 - 1;
}

// With the default folder, host "a b.c" and port 443 give "./trusted-a_b.c-443.sha256".
std::string trustStore::pathOf(const std::string& host, int32_t port) const {
  std::string name;
  for (char c : host) {
    name.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_');
  }
  return folder + "/trusted-" + name + "-" + std::to_string(port) + ".sha256";
}

// Positions 2, 5, 8 and so on must be ':' and the rest digits or 'A' to 'F', so lower-case hex is
// refused.
bool trustStore::isFingerprint(const std::string& text) {
  if (text.size() != fingerprintLength) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i % 3 == 2 ? c != ':' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

std::string trustStore::trusted(const std::string& host, int32_t port) const {
  const regularFileText file = readRegularFile(pathOf(host, port), 256);
  if (file.status != regularFileStatus::read) return {};
  // Line ends are dropped from the end, since trust writes the fingerprint followed by a newline.
  std::string text = file.text;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return isFingerprint(text) ? text : std::string();
}

bool trustStore::trust(const std::string& host, int32_t port, const std::string& fingerprint) const {
  if (!isFingerprint(fingerprint)) return false;
  return replaceFileText(pathOf(host, port), fingerprint + "\n", 0600);
}
