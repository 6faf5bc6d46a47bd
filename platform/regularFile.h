// Reading a small settings file without ever blocking on it, and replacing one whole.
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

// Whether something other than a regular file (a folder, a FIFO, a device) is at path; false when
// nothing is there. A link counts as what it points to.
bool holdsNonRegularFile(const std::string& path);

// Writes text to a temporary file in path's folder (mode: its permissions) and renames it over
// path, so a crash while writing never leaves a cut file. false when any step failed; the old file
// then stays as it was.
bool replaceFileText(const std::string& path, const std::string& text, unsigned mode);
