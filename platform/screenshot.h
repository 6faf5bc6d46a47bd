// Writing a surface (normally the screen) to a PNG file, so that people and tests can see what the
// program shows.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// Writes the surface as 8-bit RGB PNG; false with the reason in error (may be null).
bool writePng(SDL_Surface* surface, const std::string& path, std::string* error);
// Writes the video surface (SDL_GetVideoSurface) to path.
bool writeScreenshot(const std::string& path, std::string* error);

}  // namespace platform
