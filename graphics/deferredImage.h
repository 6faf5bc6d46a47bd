// An image checked when it is made and decoded when it is first drawn, then kept: for the images
// of windows that a run may never open (the main menu's), which need no memory until then.
#pragma once

#include <string>

#include "graphics/drawable.h"

class deferredImage : public drawable {
 public:
  // Loads the image at path as drawable(path) does, with the same trace when it cannot, to know
  // that it loads and how big it is; then frees it again.
  explicit deferredImage(const char* path);

  // Decodes the image on the first draw. An image that no longer loads then is reported, once,
  // with the same trace, and draws nothing.
  void draw() override;
  bool decoded() const { return surface != nullptr; }

 private:
  std::string path;
  bool loads = false;
};
