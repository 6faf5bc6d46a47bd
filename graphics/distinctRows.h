// An image kept as its distinct rows and an index of rows: the same pixels in far less memory
// when most rows repeat, as in a flat background of frames and panels.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

class distinctRows {
 public:
  // The rows of image, which stays the caller's. Holds nothing (valid() false) when there is no
  // image, it has a palette, it is taller than the index can count, or SDL cannot make the
  // surface (reported with SDL_GetError).
  explicit distinctRows(SDL_Surface* image);
  ~distinctRows();
  distinctRows(const distinctRows&) = delete;
  distinctRows& operator=(const distinctRows&) = delete;

  bool valid() const { return rows != nullptr; }
  int width() const { return rows != nullptr ? rows->w : 0; }
  int height() const { return static_cast<int>(rowOf.size()); }
  // How many rows are kept.
  int distinct() const { return rows != nullptr ? rows->h : 0; }
  // Bytes of pixels and index kept.
  std::size_t bytes() const;
  // As blitSurface from the full image: the same pixels, the same clipping, the clipped
  // rectangle written back into destinationRect when given.
  int blit(SDL_Rect* sourceRect, SDL_Surface* destination, SDL_Rect* destinationRect) const;

 private:
  SDL_Surface* rows = nullptr;
  std::vector<Uint16> rowOf;
};
