// The desktop's read-only file: a descriptor opened without waiting, and pread.
#include "platform/readOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

readOnlyFile::readOnlyFile(const std::string& path) {
  // O_NONBLOCK: opening a FIFO without a writer would wait; the type is checked on what was
  // opened, so a file swapped in between cannot slip through.
  const int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (opened < 0) return;
  struct stat status {};
  if (::fstat(opened, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(opened);
    return;
  }
  descriptor = opened;
  bytes = static_cast<size_t>(status.st_size);
}

readOnlyFile::~readOnlyFile() {
  if (descriptor >= 0) ::close(descriptor);
}

size_t readOnlyFile::readAt(size_t offset, unsigned char* buffer, size_t count) const {
  if (descriptor < 0) return 0;
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(descriptor, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

}  // namespace platform
