// Every image of the program is loaded here, so that every failure carries SDL_image's reason.
#include "graphics/imageFile.h"

#include <SDL_image.h>

#include <cstdio>

SDL_Surface* loadImage(const char* path) {
  SDL_Surface* surface = IMG_Load(path);
  if (surface == nullptr) std::fprintf(stderr, "Unable to load image %s: %s\n", path, IMG_GetError());
  return surface;
}
