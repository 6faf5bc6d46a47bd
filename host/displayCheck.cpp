// Opens the display once, as SDL's X11 driver would, and closes it again.
#include "host/displayCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

std::string unopenableDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (display == nullptr || (driver != nullptr && std::strcmp(driver, "x11") != 0)) return "";
  Display* opened = XOpenDisplay(nullptr);
  if (opened != nullptr) {
    XCloseDisplay(opened);
    return "";
  }
  return "cannot open the display named in DISPLAY; unset DISPLAY to run without a window";
}
