// A small image that is painted only while it is visible (the new-message indicator).
#pragma once

#include "graphics/drawable.h"

class toggleIcon : public drawable {
 public:
  // Loads the image; the owner places it with setPosition. Starts invisible and clean.
  explicit toggleIcon(const char* path);
  ~toggleIcon() override = default;

  bool needsRedraw() override { return dirty; }
  void draw() override;
  // Marks the icon dirty only when the visibility changes.
  void setVisible(bool v);

  bool dirty = false;
  bool visible = false;
};
