// Cuts a byte stream into lines, holding at most one bounded partial line.
#include "irc/lineCutter.h"

void lineCutter::feed(std::string_view bytes,
                      const std::function<void(const std::string& line)>& onLine) {
  for (char byte : bytes) {
    if (byte == '\r' || byte == '\n') {
      dropping = false;
      if (buffer.empty()) continue;
      // The line is moved out first so that a callback may feed this cutter again.
      std::string line;
      line.swap(buffer);
      onLine(line);
      continue;
    }
    if (buffer.size() >= maxLine) {
      dropping = true;
      continue;
    }
    buffer.push_back(byte);
  }
}
