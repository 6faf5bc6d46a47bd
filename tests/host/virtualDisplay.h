// An X server without a screen (Xvfb) for the tests that need the host's real window: started on a
// free display number of its own, local connections only, stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

class virtualDisplay {
 public:
  static constexpr const char* serverPath = "/usr/bin/Xvfb";

  virtualDisplay();
  ~virtualDisplay();
  virtualDisplay(const virtualDisplay&) = delete;
  virtualDisplay& operator=(const virtualDisplay&) = delete;

  // ":<number>", or empty when the server could not be started (see failure()).
  const std::string& name() const { return displayName; }
  const std::string& failure() const { return failureText; }

 private:
  pid_t server = -1;
  std::string displayName;
  std::string failureText;
};
