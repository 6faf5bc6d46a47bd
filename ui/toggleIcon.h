// A small image that is painted only while it is visible (the new-message indicator).
#pragma once

#include "graphics/drawable.h"

class toggleIcon : public drawable {
 public:
  // Loads the image; the owner places it with setPosition. Starts invisible and clean.
  explicit toggleIcon(const char* path);
  ~toggleIcon() override = default;

  bool needsRedraw() override { return dirty; }
  // Its own rectangle when it appears or goes.
  SDL_Rect changedArea() override { return dirty ? placedArea() : SDL_Rect{0, 0, 0, 0}; }
  void draw() override;
  // Marks the icon dirty only when the visibility changes.
  void setVisible(bool v);

  bool dirty = false;
  bool visible = false;
};
