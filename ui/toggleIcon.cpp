// The toggle icon: the drawable's image, drawn only while visible.
#include "ui/toggleIcon.h"

toggleIcon::toggleIcon(const char* path) : drawable(path) {}

void toggleIcon::draw() {
  dirty = false;
  if (visible) drawable::draw();
}

void toggleIcon::setVisible(bool v) {
  if (v != visible) dirty = true;
  visible = v;
}
