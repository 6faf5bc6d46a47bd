// The surfaces text widgets draw their text into: 32-bit with alpha, cleared to transparent white.
#pragma once

#include <SDL.h>

// A new text surface of width x height pixels, cleared; null (with SDL's error in the trace,
// naming what it was for) when SDL cannot make it.
SDL_Surface* createTextSurface(int width, int height, const char* what);
// Every pixel transparent white, the colour text is blended over; a null surface is left alone.
void clearTextSurface(SDL_Surface* surface);
// The same for the pixel rows [top, bottom) only (cut to the surface).
void clearTextRows(SDL_Surface* surface, int top, int bottom);
