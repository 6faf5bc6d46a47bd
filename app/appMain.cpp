// appMain for now: an empty 480 x 272 window until it is closed (headless: a short while).
#include "app/appMain.h"

#include <SDL.h>

#include <cstring>

#include "Plugins/Common/hostImports.h"
#include "platform/controller.h"
#include "platform/kernel.h"
#include "platform/trace.h"

namespace {
constexpr int headlessFrames = 100;  // about one second of 10 ms frames
}

int appMain(void* /*argument*/) {
  hostAppStarted(2);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
    platform::traceFormat("SDL_Init failed: %s", SDL_GetError());
  } else {
    platform::registerModuleExitHandler(SDL_Quit);
    if (SDL_SetVideoMode(480, 272, 32, SDL_SWSURFACE) == nullptr) {
      platform::traceFormat("SDL_SetVideoMode failed: %s", SDL_GetError());
    }
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    const bool headless = std::strcmp(driver, "dummy") == 0;
    for (int frame = 0; !platform::quitRequested() && !(headless && frame >= headlessFrames); ++frame) {
      platform::controllerFrame();
      SDL_Delay(10);
    }
  }
  hostAppFinished(2);
  return 0;
}
