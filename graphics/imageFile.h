// Loading of the program's images (PNG files in the plug-in folder).
#pragma once

#include <SDL.h>

// The image at path as a new surface, or null. A failure is reported on standard error with
// SDL_image's reason; the caller adds its own trace line, as each screen says it differently.
// Once the screen exists, the image comes in the screen's format (with an alpha channel if the
// file has one), so that blitting it converts nothing.
SDL_Surface* loadImage(const char* path);

// Whether a 32-bit image has an alpha channel in which every pixel is fully opaque.
bool opaqueWithAlphaChannel(SDL_Surface* image);
