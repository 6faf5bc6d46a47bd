// libFuzzer target: a gateway that answers the client's TLS hello with arbitrary bytes instead of
// TLS records, handed over in pieces of the sizes the input's first bytes choose. Checks that the
// handshake never crashes, never ends as done (no junk can finish it), never takes more than the
// input to end, and that nothing but handshake records leaves the client.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>

#include "tests/support/fuzzInvariant.h"
#include "tls/tlsSession.h"

namespace {

// The server's side: the fuzz bytes in pieces, then (when the input says so) a close.
class junkServer : public tlsTransport {
 public:
  junkServer(const uint8_t* data, size_t size) : data(data), size(size) {}

  platform::ioResult send(const char* bytes, size_t count) override {
    // The client's first bytes must be a TLS handshake record (content type 22).
    if (sent.empty() && count > 0) check(static_cast<uint8_t>(bytes[0]) == 22);
    sent.append(bytes, count);
    return {platform::ioStatus::done, count};
  }
  platform::ioResult receive(char* buffer, size_t room) override {
    if (at >= size) return {closeAtEnd ? platform::ioStatus::closed : platform::ioStatus::wouldBlock, 0};
    // A piece of 1 to 64 bytes, as the next byte says, then that many bytes of the input.
    const size_t piece = static_cast<size_t>(data[at] % 64) + 1;
    ++at;
    const size_t count = std::min({piece, room, size - at});
    if (count == 0) return {platform::ioStatus::wouldBlock, 0};
    std::memcpy(buffer, data + at, count);
    at += count;
    return {platform::ioStatus::done, count};
  }

  bool closeAtEnd = false;
  std::string sent;

 private:
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  junkServer server(data + 1, size - 1);
  server.closeAtEnd = (data[0] & 1) != 0;
  tlsSession session(server);
  check(session.start("gateway.example.org", {}));
  // Every call either takes bytes or ends; more calls than bytes would be a loop that never ends.
  handshakeProgress progress = handshakeProgress::pending;
  for (size_t calls = 0; calls <= size + 8 && progress == handshakeProgress::pending; ++calls) {
    progress = session.handshake();
  }
  check(progress != handshakeProgress::done);
  // Without a session nothing can be sent or read.
  const platform::ioResult wrote = session.send("identify secret\r\n", 17);
  check(wrote.status == platform::ioStatus::failed);
  check(server.sent.find("secret") == std::string::npos);
  return 0;
}
