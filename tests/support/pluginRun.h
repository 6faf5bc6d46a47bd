// One run of the built plug-in in the desktop host, in a run folder of its own: a fresh
// APP_wembo folder with links to the module, font and images, the run's own login and keyboard
// files, a controller script and a folder for its screenshots.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/hostProcess.h"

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
  // Runs the host with the controller script (format: README, "Controls").
  processResult run(const std::string& script, int timeoutMs = 60000) const;

  std::filesystem::path pluginFolder() const { return folder / "APP_wembo"; }
  std::filesystem::path shot(const std::string& name) const { return folder / "shots" / name; }

  std::filesystem::path folder;
};

// How many pixels of two PNG files differ (in RGB); -1 when either cannot be read or the sizes differ.
long differingPixels(const std::filesystem::path& a, const std::filesystem::path& b);

// Compares a screenshot with the stored reference tests/e2e/references/<name>. With
// WEMBO_UPDATE_REFERENCES=1 in the environment the screenshot is stored as the reference instead.
// Returns an empty text when they match within tolerance, else what differs.
std::string compareWithReference(const std::filesystem::path& shot, const std::string& name, long tolerance);

// Whether the trace (the host's standard output) holds the line.
bool hasLine(const std::vector<std::string>& lines, const std::string& line);
