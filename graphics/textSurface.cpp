// Creation and clearing of the surfaces text is drawn into.
#include "graphics/textSurface.h"

#include <algorithm>
#include <cstdint>

#include "platform/trace.h"

namespace {
constexpr uint32_t transparentWhite = 0xFFFFFF00;
}

SDL_Surface* createTextSurface(int width, int height, const char* what) {
  SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, width, height, 32, 0xFF000000,
                                              0x00FF0000, 0x0000FF00, 0x000000FF);
  if (surface == nullptr) {
    platform::traceFormat("Unable to create a %s surface: %s", what, SDL_GetError());
    return nullptr;
  }
  clearTextSurface(surface);
  return surface;
}

void clearTextSurface(SDL_Surface* surface) {
  if (surface != nullptr) clearTextRows(surface, 0, surface->h);
}

void clearTextRows(SDL_Surface* surface, int top, int bottom) {
  if (surface == nullptr) return;
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) != 0) return;
  for (int y = std::max(top, 0); y < std::min(bottom, surface->h); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) row[x] = transparentWhite;
  }
  if (locked) SDL_UnlockSurface(surface);
}
