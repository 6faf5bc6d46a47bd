// Loading of the program's images (PNG files in the plug-in folder).
#pragma once

#include <SDL.h>

// The image at path as a new surface, or null. A failure is reported on standard error with
// SDL_image's reason; the caller adds its own trace line, as each screen says it differently.
SDL_Surface* loadImage(const char* path);
