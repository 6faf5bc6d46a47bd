// Reading a small settings file at start-up without ever blocking on it.
#pragma once

#include <cstddef>
#include <string>

enum class regularFileStatus {
  read,        // text holds the file's first bytes, up to the limit
  missing,     // no such file, or it could not be opened
  notRegular,  // a FIFO, a device, a folder...: never opened for reading
};

struct regularFileText {
  regularFileStatus status = regularFileStatus::missing;
  std::string text;
};

// The first limit bytes of the file at path. Anything but a regular file is refused before it is
// read, since reading a FIFO or a terminal would wait for a writer that may never come.
regularFileText readRegularFile(const std::string& path, size_t limit);
