// Drawables: an owned surface blitted from its source rectangle to its destination on the screen.
#include "graphics/drawable.h"

#include <SDL_image.h>

#include "graphics/renderList.h"
#include "platform/trace.h"

drawable::drawable() = default;

drawable::drawable(const char* path) {
  surface = IMG_Load(path);
  if (surface == nullptr) {
    platform::traceLine("Unable to load image!");
    return;
  }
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
