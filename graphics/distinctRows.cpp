// Finding an image's distinct rows (a hash of each row, then a byte comparison) and drawing from them.
#include "graphics/distinctRows.h"

#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "graphics/surfaceBlit.h"
#include "platform/trace.h"

namespace {

// Row y starts y × pitch bytes after the first pixel, because SDL may pad each row out to the
// pitch.
const Uint8* rowAt(const SDL_Surface* image, int y) { return static_cast<const Uint8*>(image->pixels) + y * image->pitch; }

// For each row of image, the first row with the same bytes; the first rows, in order, in firsts.
std::vector<Uint16> matchRows(const SDL_Surface* image, std::vector<int>& firsts) {
  // Only the pixel bytes are counted, not the padding up to the pitch, so padding never makes two
  // equal rows look different.
  const std::size_t rowBytes = static_cast<std::size_t>(image->w) * image->format->BytesPerPixel;
  std::unordered_multimap<std::size_t, Uint16> byHash;
  std::vector<Uint16> index(static_cast<std::size_t>(image->h));
  for (int y = 0; y < image->h; ++y) {
    const Uint8* row = rowAt(image, y);
    const std::size_t hash = std::hash<std::string_view>{}({reinterpret_cast<const char*>(row), rowBytes});
    // Rows that share a hash are compared byte for byte with the first row of each group, so a
    // hash collision cannot merge two different rows.
    auto [at, end] = byHash.equal_range(hash);
    while (at != end && std::memcmp(rowAt(image, firsts[at->second]), row, rowBytes) != 0) ++at;
    if (at != end) {
      index[y] = at->second;
      continue;
    }
    // Example: rows A, B, A, A give index {0, 1, 0, 0} and firsts {0, 1}. The Uint16 cast holds
    // because the constructor turns away images taller than 65536 rows.
    index[y] = static_cast<Uint16>(firsts.size());
    byHash.emplace(hash, index[y]);
    firsts.push_back(y);
  }
  return index;
}

}  // namespace

distinctRows::distinctRows(SDL_Surface* image) {
  // A palette image is not handled. The height limit keeps every index entry within a Uint16.
  if (image == nullptr || image->format->palette != nullptr ||
      image->h > std::numeric_limits<Uint16>::max() + 1) {
    return;
  }
  // The pixels are read directly, so the surface is locked when SDL requires it. If locking fails,
  // nothing is kept.
  if (SDL_MUSTLOCK(image) && SDL_LockSurface(image) != 0) {
    platform::traceFormat("Unable to read an image's rows: %s", SDL_GetError());
    return;
  }
  std::vector<int> firsts;
  std::vector<Uint16> index = matchRows(image, firsts);
  const SDL_PixelFormat* f = image->format;
  rows = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, static_cast<int>(firsts.size()), f->BitsPerPixel, f->Rmask,
                              f->Gmask, f->Bmask, f->Amask);
  if (rows == nullptr) {
    platform::traceFormat("Unable to keep an image's rows: %s", SDL_GetError());
  } else {
    const std::size_t rowBytes = static_cast<std::size_t>(image->w) * f->BytesPerPixel;
    for (std::size_t k = 0; k < firsts.size(); ++k) {
      // Each row is copied at its own surface's pitch, since the new surface's pitch may differ
      // from the image's.
      std::memcpy(static_cast<Uint8*>(rows->pixels) + k * rows->pitch, rowAt(image, firsts[k]), rowBytes);
    }
    // Blitted as the image is: its blending, its surface alpha and its colour key.
    SDL_SetAlpha(rows, image->flags & SDL_SRCALPHA, f->alpha);
    if ((image->flags & SDL_SRCCOLORKEY) != 0) SDL_SetColorKey(rows, SDL_SRCCOLORKEY, f->colorkey);
    // rowOf is filled only on success, so height() stays 0 whenever valid() is false.
    rowOf = std::move(index);
  }
  if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
}

distinctRows::~distinctRows() {
  if (rows != nullptr) SDL_FreeSurface(rows);
}

std::size_t distinctRows::bytes() const {
  if (rows == nullptr) return 0;
  // Example: 480 rows with 20 distinct and a pitch of 1600 give 32000 + 960 bytes.
  return static_cast<std::size_t>(rows->h) * rows->pitch + rowOf.size() * sizeof(Uint16);
}

int distinctRows::blit(SDL_Rect* sourceRect, SDL_Surface* destination, SDL_Rect* destinationRect) const {
  return blitIndexedRows(rows, rowOf.data(), height(), sourceRect, destination, destinationRect);
}
