// Drawables: an owned surface blitted from its source rectangle to its destination on the screen.
#include "graphics/drawable.h"

#include "graphics/imageFile.h"
#include "graphics/renderList.h"
#include "platform/trace.h"

namespace {
// Whether a loaded image has an alpha channel in which every pixel is fully opaque.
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
}  // namespace

drawable::drawable() = default;

drawable::drawable(const char* path) {
  surface = loadImage(path);
  if (surface == nullptr) {
    platform::traceLine("Unable to load image!");
    return;
  }
  // SDL's per-pixel blending is not exact even at full alpha: a pixel drawn over a brighter one
  // keeps one step of it. An opaque image (the background that erases each frame) is therefore
  // copied, not blended, or whatever was on the screen before (a keyboard) stays faintly visible.
  if (opaqueWithAlphaChannel(surface)) SDL_SetAlpha(surface, 0, SDL_ALPHA_OPAQUE);
  source = {0, 0, static_cast<Uint16>(surface->w), static_cast<Uint16>(surface->h)};
  destination = screenRect;
}

drawable::~drawable() {
  if (surface != nullptr) SDL_FreeSurface(surface);
}

bool drawable::needsRedraw() { return false; }

void drawable::draw() {
  // A drawable whose image could not be loaded draws nothing (SDL_BlitSurface rejects a null surface).
  if (surface == nullptr || screenSurface == nullptr) return;
  SDL_BlitSurface(surface, &source, screenSurface, &destination);
}

void drawable::setPosition(Sint16 x, Sint16 y) {
  destination.x = x;
  destination.y = y;
}
