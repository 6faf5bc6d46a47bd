// Creation and clearing of the surfaces text is drawn into.
#include "graphics/textSurface.h"

#include <algorithm>
#include <cstdint>

#include "platform/trace.h"

namespace {
constexpr uint32_t transparentWhite = 0xFFFFFF00;

// Eight stores a step: a text area is cleared whole at each full redraw, and a processor without
// vector stores otherwise spends a loop test on every pixel.
void fillRow(uint32_t* row, int width) {
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    row[x] = transparentWhite;
    row[x + 1] = transparentWhite;
    row[x + 2] = transparentWhite;
    row[x + 3] = transparentWhite;
    row[x + 4] = transparentWhite;
    row[x + 5] = transparentWhite;
    row[x + 6] = transparentWhite;
    row[x + 7] = transparentWhite;
  }
  for (; x < width; ++x) row[x] = transparentWhite;
}
}  // namespace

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
  // The sizes in locals: a store through a pixel pointer could change them as far as the compiler
  // knows, and reading them again at every pixel doubled the cost on the console's processor.
  const int width = surface->w, last = std::min(bottom, surface->h), pitch = surface->pitch;
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  for (int y = std::max(top, 0); y < last; ++y) fillRow(reinterpret_cast<uint32_t*>(pixels + y * pitch), width);
  if (locked) SDL_UnlockSurface(surface);
}
