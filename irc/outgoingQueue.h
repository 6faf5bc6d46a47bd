// The bytes waiting to go out on a connection: bounded, and watched for a server that has stopped
// taking them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A healthy server takes each line at once; the queue only fills when the server stops reading
// (its receive buffer and ours are full). Then the link is as good as lost: lines would wait
// without end and the user would think them sent.
class outgoingQueue {
 public:
  // Far more than a burst of typed lines and commands (each at most 512 bytes) ever needs.
  static constexpr size_t byteLimit = 64 * 1024;
  // The server has taken nothing of what waits for this long: it has stopped reading.
  static constexpr uint32_t stallLimitMs = 20000;

  // Appends the bytes; false, with nothing appended, when they would pass the limit.
  bool add(std::string_view bytes);
  // What waits, oldest first.
  std::string_view front() const { return std::string_view(bytes).substr(start); }
  // The system took count bytes from the front.
  void taken(size_t count);
  void clear();

  size_t size() const { return bytes.size() - start; }
  bool empty() const { return size() == 0; }
  // Bytes have waited for stallLimitMs without the system taking any (program clock).
  bool stalled() const;
  // When stalled() turns true if nothing is taken meanwhile; nothing when the queue is empty.
  std::optional<uint32_t> stalledAt() const;

 private:
  std::string bytes;
  size_t start = 0;
  // When the system last took bytes, or the queue last became non-empty.
  uint32_t progressMs = 0;
};
