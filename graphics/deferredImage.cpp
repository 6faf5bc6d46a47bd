// Images decoded on their first draw: the check when made, the decoding when first drawn.
#include "graphics/deferredImage.h"

#include "graphics/imageFile.h"
#include "platform/trace.h"

deferredImage::deferredImage(const char* path) : drawable(path), path(path) {
  loads = surface != nullptr;
  if (!loads) return;
  SDL_FreeSurface(surface);
  surface = nullptr;
}

void deferredImage::draw() {
  if (loads && surface == nullptr) {
    surface = loadImageToDraw(path.c_str());
    loads = surface != nullptr;
    if (!loads) platform::traceLine("Unable to load image!");
  }
  drawable::draw();
}
