// Blitting of the program's surfaces to the screen, with SDL's alpha blend done exactly but fast.
#pragma once

#include <SDL.h>

// As SDL_BlitSurface (same clipping, the clipped rectangle written back into destinationRect when
// given, 0 on success). A 32-bit source with per-pixel alpha over a 32-bit destination without
// alpha is blended here: pixel for pixel what SDL's generic blend gives, rounding and all (SDL's
// own fast path for the screen's format rounds differently, and the screenshots would change),
// at a fraction of the generic path's cost. A 32-bit source with an alpha channel but no blending
// (an opaque image) onto such a destination with its colours in the same places is copied here
// as SDL copies it (the colour channels, the unused byte cleared). Everything else goes to
// SDL_BlitSurface.
int blitSurface(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* destination, SDL_Rect* destinationRect);

// As blitSurface, from an image of height rows kept as a surface of its distinct rows: the
// image's row y is row rowOf[y] of that surface. The same pixels and clipping as blitSurface (or
// SDL_BlitSurface) from the full image; -1 with SDL's error set when there is nothing to blit.
int blitIndexedRows(SDL_Surface* rows, const Uint16* rowOf, int height, SDL_Rect* sourceRect, SDL_Surface* destination,
                    SDL_Rect* destinationRect);
