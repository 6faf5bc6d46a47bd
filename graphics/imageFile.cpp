// Every image of the program is loaded here, so that every failure carries SDL_image's reason,
// and converted here once to the screen's format, so that drawing it needs no conversion.
#include "graphics/imageFile.h"

#include <SDL_image.h>

#include <cstdio>

#include "platform/trace.h"

namespace {

// The image in the screen's format (with alpha when it has an alpha channel); the image itself
// when there is no screen yet, it has a colour key, or SDL cannot convert it. Every conversion
// keeps each pixel's channels exactly (8 bits each way).
SDL_Surface* inScreenFormat(SDL_Surface* image) {
  if (SDL_GetVideoSurface() == nullptr || (image->flags & SDL_SRCCOLORKEY) != 0) return image;
  SDL_Surface* converted = image->format->Amask != 0 ? SDL_DisplayFormatAlpha(image) : SDL_DisplayFormat(image);
  if (converted == nullptr) {
    platform::traceFormat("Unable to convert an image to the screen's format: %s", SDL_GetError());
    return image;
  }
  SDL_FreeSurface(image);
  return converted;
}

}  // namespace

SDL_Surface* loadImage(const char* path) {
  SDL_Surface* surface = IMG_Load(path);
  if (surface == nullptr) {
    std::fprintf(stderr, "Unable to load image %s: %s\n", path, IMG_GetError());
    return nullptr;
  }
  return inScreenFormat(surface);
}

bool opaqueWithAlphaChannel(SDL_Surface* image) {
  const SDL_PixelFormat* format = image->format;
  if (format->Amask == 0 || format->BytesPerPixel != 4) return false;
  if (SDL_MUSTLOCK(image) && SDL_LockSurface(image) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < image->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) + y * image->pitch);
    for (int x = 0; x < image->w && opaque; ++x) opaque = (row[x] & format->Amask) == format->Amask;
  }
  if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
  return opaque;
}
