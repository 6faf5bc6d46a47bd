// Escaping the bytes a trace line must not hold raw.
#include "platform/traceText.h"

namespace platform {
namespace {
bool controlByte(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7f; }

// The length of the unsafe sequence at text[at], 0 when the byte there is safe.
size_t unsafeLength(std::string_view text, size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (controlByte(byte)) return 1;
  if (byte == 0xc2 && at + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (next >= 0x80 && next <= 0x9f) return 2;
  }
  return 0;
}

void appendEscaped(std::string& out, unsigned char byte) {
  constexpr char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 0xf];
}
}  // namespace

bool traceSafe(std::string_view text) {
  for (size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // Printable ASCII is by far the most common byte: one comparison for it.
    if (byte >= 0x20 && byte < 0x7f) continue;
    if (unsafeLength(text, at) != 0) return false;
  }
  return true;
}

void appendTraceSafe(std::string& out, std::string_view text) {
  size_t clean = 0;  // start of the run of safe bytes not yet appended
  for (size_t at = 0; at < text.size();) {
    const size_t length = unsafeLength(text, at);
    if (length == 0) {
      ++at;
      continue;
    }
    out.append(text.substr(clean, at - clean));
    for (size_t i = 0; i < length; ++i) appendEscaped(out, static_cast<unsigned char>(text[at + i]));
    at += length;
    clean = at;
  }
  out.append(text.substr(clean));
}

}  // namespace platform
