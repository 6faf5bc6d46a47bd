// Reading a regular file with a non-blocking open and a bounded read.
#include "platform/regularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

regularFileText readRegularFile(const std::string& path, size_t limit) {
  regularFileText result;
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait; the type is then checked on
  // what was opened, so a file swapped in between cannot slip through.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return result;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.status = regularFileStatus::notRegular;
    ::close(fd);
    return result;
  }
  result.status = regularFileStatus::read;
  char buffer[4096];
  while (result.text.size() < limit) {
    const size_t want = std::min(sizeof buffer, limit - result.text.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return result;
}
