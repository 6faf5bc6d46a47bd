// A regular file read at any offset while the program runs (the font: FreeType reads its tables
// and glyphs piece by piece). The desktop reads it with pread; a port with its own file calls.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class readOnlyFile {
 public:
  // Opens the regular file at path. Anything else (nothing there, a folder, a FIFO, a device)
  // leaves it closed, without waiting on it.
  explicit readOnlyFile(const std::string& path);
  ~readOnlyFile();
  readOnlyFile(const readOnlyFile&) = delete;
  readOnlyFile& operator=(const readOnlyFile&) = delete;

  bool isOpen() const { return descriptor >= 0; }
  // The size the file had when it was opened.
  size_t size() const { return bytes; }
  // Reads up to count bytes from offset into buffer and says how many it read: fewer only at the
  // end of the file (it may have been cut short since) or after an error, none when closed.
  size_t readAt(size_t offset, unsigned char* buffer, size_t count) const;

 private:
  int descriptor = -1;
  size_t bytes = 0;
};

}  // namespace platform
