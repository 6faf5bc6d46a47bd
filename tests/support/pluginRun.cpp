// Run folders for the plug-in in the desktop host.
#include "tests/support/pluginRun.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

pluginRun::pluginRun(const std::string& name, const std::string& moduleFolder)
    : folder(fs::temp_directory_path() / ("wembo-e2e-" + name + "-" + std::to_string(getpid()))) {
  fs::remove_all(folder);
  fs::create_directories(pluginFolder());
  fs::create_directories(folder / "shots");
  const fs::path built = WEMBO_PLUGIN_DIR;
  // Only these built items and the module are linked; other files go in through writeFile.
  for (const char* item : {"pics", "icons", "graphics", "font.ttf", "fonts", "ca-certificates.crt"}) {
    fs::create_symlink(built / item, pluginFolder() / item);
  }
  fs::create_symlink(fs::path(moduleFolder) / "APP_wembo.so", pluginFolder() / "APP_wembo.so");
}

pluginRun::~pluginRun() {
  // Kept for a look when asked: WEMBO_KEEP_RUNS=1.
  const char* keep = std::getenv("WEMBO_KEEP_RUNS");
  if (keep != nullptr && std::string(keep) == "1") return;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

void pluginRun::writeFile(const std::string& name, const std::string& text) const {
  std::ofstream(pluginFolder() / name, std::ios::binary) << text;
}

processResult pluginRun::run(const std::string& script, int timeoutMs,
                             const std::function<bool()>& terminateWhen) const {
  const fs::path scriptPath = folder / "script.txt";
  // Each call overwrites the previous run's script.txt.
  std::ofstream(scriptPath) << script;
  // The wall clock is pinned so that the times on the lines are the same in every run's pictures.
  std::vector<std::string> hostEnvironment{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "WEMBO_WALL_CLOCK=12:34"};
  hostEnvironment.insert(hostEnvironment.end(), environment.begin(), environment.end());
  // No timed SIGTERM is sent, so only terminateWhen or the time-out ends the host early.
  return runProcess(WEMBO_HOST_PATH,
                    {"--plugin-folder", pluginFolder().string(), "--controller-script", scriptPath.string(),
                     "--screenshot-folder", (folder / "shots").string()},
                    folder.string(), hostEnvironment, timeoutMs, 0, terminateWhen);
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  // Needs whole-line equality; a line that merely contains line doesn't count.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string fileText(const std::filesystem::path& path) {
  // A file that can't be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
