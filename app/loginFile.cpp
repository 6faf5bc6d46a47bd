// Reading and safely writing the login file.
#include "app/loginFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

std::optional<loginDetails> loginFile::read(const std::string& path) {
  std::ifstream in(path);
  if (!in.is_open()) return std::nullopt;
  loginDetails details;
  // Words longer than this are not a host, nick or password anyone typed; cap what we hold.
  constexpr std::streamsize longestWord = 4096;
  in.width(longestWord);
  in >> details.server;
  in.width(longestWord);
  in >> details.nick;
  in.width(longestWord);
  in >> details.password;
  return details;
}

namespace {
bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

bool loginFile::write(const loginDetails& details, const std::string& path) {
  const std::string temporary = path + ".new";
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string text = details.server + "\n" + details.nick + "\n" + details.password + "\n";
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}
