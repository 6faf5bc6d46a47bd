// Cuts a byte stream into lines: bytes in, complete non-empty lines out. Knows no socket.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class lineCutter {
 public:
  // IRC lines are at most 512 bytes; 8 KiB leaves room for long gateway lines while a peer
  // that never ends a line cannot grow memory: bytes past the bound are dropped until the line end.
  static constexpr size_t defaultMaxLineBytes = 8192;

  explicit lineCutter(size_t maxLineBytes = defaultMaxLineBytes) : maxLine(maxLineBytes) {}

  // Every carriage return or line feed ends a line; empty lines produce nothing; any other
  // byte, NUL included, belongs to the line. onLine sees each completed line once.
  void feed(std::string_view bytes, const std::function<void(const std::string& line)>& onLine);

  // The bytes of the line not yet ended (at most the bound).
  const std::string& pending() const { return buffer; }
  // Whether bytes of the current line have been dropped for the bound.
  bool truncating() const { return dropping; }

 private:
  size_t maxLine;
  std::string buffer;
  bool dropping = false;
};
