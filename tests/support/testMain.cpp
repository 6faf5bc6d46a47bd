// The main of every test program: headless SDL, then GoogleTest.
#include <gmock/gmock.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
