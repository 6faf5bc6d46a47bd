// A drawable image kept as its distinct rows when that takes less memory than the image: for the
// full-screen backgrounds, which are mostly flat. Drawn exactly as the full image would be.
#pragma once

#include <cstddef>
#include <memory>

#include "graphics/distinctRows.h"
#include "graphics/drawable.h"

class compactImage : public drawable {
 public:
  // Loads the image at path as drawable(path) does (the same trace on failure). When some of its
  // rows repeat, keeps only the distinct ones and frees the full surface (surface is then null);
  // else keeps the full surface, as a drawable does.
  explicit compactImage(const char* path);

  void draw() override;
  // Whether there is an image to draw.
  bool loaded() const { return surface != nullptr || rows != nullptr; }
  // Bytes of pixels kept (with the index of rows when compact).
  std::size_t bytes() const;

 private:
  std::unique_ptr<distinctRows> rows;
};
