// Screen helpers for widget tests.
#include "tests/support/screenKit.h"

#include <unistd.h>

#include <filesystem>

#include "graphics/renderList.h"
#include "platform/screenshot.h"

// The function-local static makes initGraphics run only on the first call. Later calls reuse that
// result but still check screenSurface.
bool startTestScreen() {
  static const bool started = initGraphics() == 0;
  return started && screenSurface != nullptr;
}

void clearTestScreen() {
  if (screenSurface != nullptr) SDL_FillRect(screenSurface, nullptr, SDL_MapRGB(screenSurface->format, 0, 0, 0));
}

uint32_t pixelRgb(int x, int y, SDL_Surface* surface) {
  if (surface == nullptr) surface = screenSurface;
  // No surface, or coordinates off the surface, give 0xFFFFFFFF. No real result can equal it,
  // because the top byte of a 0xRRGGBB value is always zero.
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0xFFFFFFFFu;
  SDL_LockSurface(surface);
  // The raw value is read by byte depth, and 3-byte pixels are built low byte first. SDL_GetRGB
  // then converts through the surface's format, so pure red reads as 0xFF0000 whatever the layout.
  const int bpp = surface->format->BytesPerPixel;
  const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
  Uint32 value = 0;
  if (bpp == 4) value = *reinterpret_cast<const Uint32*>(p);
  else if (bpp == 3) value = p[0] | p[1] << 8 | p[2] << 16;
  else if (bpp == 2) value = *reinterpret_cast<const Uint16*>(p);
  else value = *p;
  SDL_UnlockSurface(surface);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(value, surface->format, &r, &g, &b);
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

std::string writeSolidPng(const std::string& name, int w, int h, uint32_t rgb) {
  // The folder is named after the process id, and a second call with the same name overwrites the
  // file.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("wembo-test-images-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / name).string();
  // The masks put red, green and blue in the 0xRRGGBB positions with no alpha, so the fill colour
  // maps directly.
  SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  platform::writePng(image, path, nullptr);
  SDL_FreeSurface(image);
  return path;
}
