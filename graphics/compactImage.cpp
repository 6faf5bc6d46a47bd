// Drawables whose image is kept as its distinct rows: loading, the choice of form, drawing.
#include "graphics/compactImage.h"

#include "graphics/renderList.h"

compactImage::compactImage(const char* path) : drawable(path) {
  if (surface == nullptr) return;
  rows = std::make_unique<distinctRows>(surface);
  // Every row different: the index would only add to the full image.
  if (!rows->valid() || rows->distinct() >= surface->h) {
    rows.reset();
    return;
  }
  SDL_FreeSurface(surface);
  surface = nullptr;
}

void compactImage::draw() {
  if (rows == nullptr) {
    drawable::draw();
    return;
  }
  if (screenSurface == nullptr) return;
  // A copy: the blit writes the rectangle it clipped to the screen's clip rectangle back into it.
  SDL_Rect at = destination;
  rows->blit(&source, screenSurface, &at);
}

std::size_t compactImage::bytes() const {
  if (rows != nullptr) return rows->bytes();
  return surface != nullptr ? static_cast<std::size_t>(surface->h) * surface->pitch : 0;
}
