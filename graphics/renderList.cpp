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

namespace {

bool wholeScreenDue = true;
SDL_Rect lastArea{0, 0, 0, 0};

bool isEmpty(const SDL_Rect& r) { return r.w == 0 || r.h == 0; }

// The smallest rectangle holding both.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  if (isEmpty(a)) return b;
  if (isEmpty(b)) return a;
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
  return {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
          static_cast<Uint16>(bottom - top)};
}

// The part of r on the screen.
SDL_Rect onScreen(const SDL_Rect& r) {
  const int left = std::max<int>(r.x, screenRect.x), top = std::max<int>(r.y, screenRect.y);
  const int right = std::min<int>(r.x + r.w, screenRect.x + screenRect.w);
  const int bottom = std::min<int>(r.y + r.h, screenRect.y + screenRect.h);
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
          static_cast<Uint16>(bottom - top)};
}

// The part of the screen the next refresh draws: the whole of it after a change of the list,
// else where the entries say their draws change it.
SDL_Rect areaToRefresh() {
  if (wholeScreenDue) {
    wholeScreenDue = false;
    return screenRect;
  }
  SDL_Rect area{0, 0, 0, 0};
  for (drawable* d : renderList) area = unite(area, onScreen(d->changedArea()));
  return area;
}

}  // namespace

void addToRenderList(drawable* item) {
  renderList.push_back(item);
  wholeScreenDue = true;
}

void removeFromRenderList(drawable* item) {
  auto found = std::find(renderList.begin(), renderList.end(), item);
  if (found == renderList.end()) return;
  renderList.erase(found);
  wholeScreenDue = true;
}

void redrawWholeScreen() { wholeScreenDue = true; }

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
  const SDL_Rect area = areaToRefresh();
  lastArea = area;
  std::optional<platform::traceMute> quiet;
  if (!changed) quiet.emplace();
  platform::traceLine("<GUI>");
  // Every entry draws (its own bookkeeping included); the screen takes only what falls in the area.
  if (screenSurface != nullptr) SDL_SetClipRect(screenSurface, &area);
  for (drawable* d : renderList) d->draw();
  if (screenSurface != nullptr) {
    SDL_SetClipRect(screenSurface, nullptr);
    if (!isEmpty(area)) SDL_UpdateRect(screenSurface, area.x, area.y, area.w, area.h);
  }
  platform::traceLine("</GUI>");
  return true;
}

SDL_Rect lastDrawnArea() { return lastArea; }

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
