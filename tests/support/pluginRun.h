// One run of the built plug-in in the desktop host, in a run folder of its own: a fresh
// APP_wembo folder with links to the module, font and images, the run's own login and keyboard
// files, a controller script and a folder for its screenshots.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/hostProcess.h"
#include "tests/support/shotComparison.h"

class pluginRun {
 public:
  // moduleFolder holds the APP_wembo.so to run; the font and images come from the build's
  // plug-in folder.
  explicit pluginRun(const std::string& name, const std::string& moduleFolder = WEMBO_PLUGIN_DIR);
  ~pluginRun();
  pluginRun(const pluginRun&) = delete;
  pluginRun& operator=(const pluginRun&) = delete;

  // Writes a file into the plug-in folder (bitlbee.cfg, wembo.cfg).
  void writeFile(const std::string& name, const std::string& text) const;
  // Runs the host with the controller script (format: README, "Controls"); SIGTERM as soon as
  // terminateWhen says so, when given.
  processResult run(const std::string& script, int timeoutMs = 60000,
                    const std::function<bool()>& terminateWhen = nullptr) const;

  std::filesystem::path pluginFolder() const { return folder / "APP_wembo"; }
  std::filesystem::path shot(const std::string& name) const { return folder / "shots" / name; }

  std::filesystem::path folder;
  // Entries ("NAME=value") added to the host's environment.
  std::vector<std::string> environment;
};

// Whether the trace (the host's standard output) holds the line.
bool hasLine(const std::vector<std::string>& lines, const std::string& line);
