// The folder every relative path of the run is taken from. The desktop has a process-wide working
// folder; a port keeps one of its own where the system has none.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The absolute path of the working folder, or nothing when it cannot be told.
std::optional<std::string> workingFolder();

// Makes path the working folder; false (and the old one kept) when it cannot be entered.
bool enterFolder(const std::string& path);

}  // namespace platform
