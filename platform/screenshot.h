// Writing a surface (normally the screen) to a PNG file, so that people and tests can see what the
// program shows.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// Writes the surface as 8-bit RGB PNG, replacing a file of that name but never writing through a
// symbolic link in its place; false with the reason in error (may be null).
bool writePng(SDL_Surface* surface, const std::string& path, std::string* error);
// Writes the video surface (SDL_GetVideoSurface) to path, as writePng does.
bool writeScreenshot(const std::string& path, std::string* error);
// Writes the video surface to a new file folder/<prefix><n>.png, n counting up from *next past
// every name that is taken (a file, or a link whatever it points to): an earlier shot is never
// overwritten and no link is followed. Returns the path, or empty with the reason in error.
std::string writeNumberedScreenshot(const std::string& folder, const std::string& prefix, int* next,
                                    std::string* error);

}  // namespace platform
