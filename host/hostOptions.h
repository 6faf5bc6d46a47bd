// The desktop host's command line.
#pragma once

#include <string>

struct hostOptions {
  std::string version = "0.38.11";  // what hostVersion answers
  std::string pluginFolder;         // empty: the working directory's APP_wembo
  std::string controllerScript;
  std::string screenshotFolder;
  bool printButtons = false;
  int quitAfterSeconds = 0;  // 0: no time limit
  bool help = false;
};

// Fills options from argv; false with the reason in error for an unknown option or a bad value.
bool parseHostOptions(int argc, char** argv, hostOptions* options, std::string* error);

// The --help text.
std::string hostUsage();
