// The render list, the screen and SDL start-up.
#include "graphics/renderList.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "graphics/font.h"
#include "platform/kernel.h"
#include "platform/trace.h"

std::vector<drawable*> renderList;
SDL_Surface* screenSurface = nullptr;
SDL_Rect screenRect{0, 0, 480, 272};

void addToRenderList(drawable* item) { renderList.push_back(item); }

void removeFromRenderList(drawable* item) {
  auto found = std::find(renderList.begin(), renderList.end(), item);
  if (found != renderList.end()) renderList.erase(found);
}

bool refreshScreen() {
  // Idle frames cost one question per entry up to the first that wants a redraw for a change
  // (past one that only blinks: the blink alone redraws without a trace).
  bool wanted = false;
  bool changed = false;
  for (drawable* d : renderList) {
    if (!d->needsRedraw()) continue;
    wanted = true;
    if (!d->onlyBlinks()) {
      changed = true;
      break;
    }
  }
  if (!wanted) return false;
  std::optional<platform::traceMute> quiet;
  if (!changed) quiet.emplace();
  platform::traceLine("<GUI>");
  for (drawable* d : renderList) d->draw();
  if (screenSurface != nullptr) SDL_UpdateRect(screenSurface, 0, 0, 0, 0);
  platform::traceLine("</GUI>");
  return true;
}

int initGraphics() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
    printf("Unable to initialize SDL: %s\n", SDL_GetError());
    fflush(stdout);
    return 1;
  }
  // At the module's exit, not the host's: the host outlives the plug-in.
  platform::registerModuleExitHandler(SDL_Quit);
  screenSurface = SDL_SetVideoMode(480, 272, 32, 0);
  if (screenSurface == nullptr) {
    printf("Unable to set video mode: %s\n", SDL_GetError());
    fflush(stdout);
    return 1;
  }
  SDL_WM_SetCaption("wembo", "wembo");
  screenRect = {0, 0, 480, 272};
  initFont();
  return 0;
}
