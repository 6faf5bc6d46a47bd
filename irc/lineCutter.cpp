// Cuts a byte stream into lines, holding at most one bounded partial line.
#include "irc/lineCutter.h"

#include <algorithm>

void lineCutter::feed(std::string_view bytes,
                      const std::function<void(const std::string& line)>& onLine) {
  size_t at = 0;
  while (at < bytes.size()) {
    // The bytes up to the next line end belong to the line, as many as the bound leaves room for.
    size_t end = at;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    const size_t room = maxLine - std::min(maxLine, buffer.size());
    const size_t kept = std::min(room, end - at);
    buffer.append(bytes.data() + at, kept);
    if (kept < end - at) dropping = true;
    if (end == bytes.size()) return;
    at = end + 1;
    dropping = false;
    if (buffer.empty()) continue;
    // The line is moved out first so that a callback may feed this cutter again; its room comes
    // back for the next line unless the callback started one.
    std::string line;
    line.swap(buffer);
    onLine(line);
    if (buffer.empty()) {
      line.clear();
      buffer.swap(line);
    }
  }
}
