// The desktop's working folder: the process's own, through getcwd and chdir.
#include "platform/workingFolder.h"

#include <unistd.h>

#include <climits>

namespace platform {

std::optional<std::string> workingFolder() {
  char folder[PATH_MAX];
  if (::getcwd(folder, sizeof folder) == nullptr) return std::nullopt;
  return std::string(folder);
}

bool enterFolder(const std::string& path) { return ::chdir(path.c_str()) == 0; }

}  // namespace platform
