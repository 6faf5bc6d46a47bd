// Test helpers for text drawing: RGBA surfaces cleared to transparent white, and the product font.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

constexpr uint32_t clearPixel = 0xFFFFFF00;

struct surfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using surfacePtr = std::unique_ptr<SDL_Surface, surfaceFree>;

// A text surface as the text area makes it: 32 bits, 0xRRGGBBAA masks, SDL_SRCALPHA, cleared.
inline surfacePtr makeTextSurface(int width, int height) {
  surfacePtr s(SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, width, height, 32, 0xFF000000, 0x00FF0000,
                                    0x0000FF00, 0x000000FF));
  auto* p = static_cast<uint32_t*>(s->pixels);
  for (int i = 0; i < width * height; ++i) p[i] = clearPixel;
  return s;
}

inline std::vector<uint32_t> pixelsOf(const SDL_Surface* s) {
  const auto* p = static_cast<const uint32_t*>(s->pixels);
  return std::vector<uint32_t>(p, p + s->w * s->h);
}

// The font the build copies into the plug-in folder.
inline const char* productFont() { return WEMBO_PLUGIN_DIR "/font.ttf"; }
