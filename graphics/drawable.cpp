// Drawables: an owned surface blitted from its source rectangle to its destination on the screen.
#include "graphics/drawable.h"

#include "graphics/imageFile.h"
#include "graphics/renderList.h"
#include "graphics/surfaceBlit.h"
#include "platform/trace.h"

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

SDL_Rect drawable::changedArea() { return needsRedraw() ? screenRect : SDL_Rect{0, 0, 0, 0}; }

SDL_Rect drawable::placedArea() const { return {destination.x, destination.y, source.w, source.h}; }

bool drawable::onlyBlinks() { return false; }

void drawable::draw() {
  // A drawable whose image could not be loaded draws nothing.
  if (surface == nullptr || screenSurface == nullptr) return;
  // A copy: the blit writes the rectangle it clipped to the screen's clip rectangle back into it.
  SDL_Rect at = destination;
  blitSurface(surface, &source, screenSurface, &at);
}

void drawable::setPosition(Sint16 x, Sint16 y) {
  destination.x = x;
  destination.y = y;
}
