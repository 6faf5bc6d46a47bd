// The main of every test program: the desktop process's settings as the host makes them, headless
// SDL, then GoogleTest.
#include <gmock/gmock.h>

#include <cstdlib>

#include "platform/processSettings.h"

int main(int argc, char** argv) {
  platform::setUpDesktopProcess();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
