// The drawables on screen, in drawing order, and the screen they are drawn to.
#pragma once

#include <SDL.h>

#include <vector>

#include "graphics/drawable.h"

// Not owning; later entries are drawn over earlier ones; an entry may appear twice.
extern std::vector<drawable*> renderList;
extern SDL_Surface* screenSurface;
extern SDL_Rect screenRect;

void addToRenderList(drawable* item);
// Removes the first entry equal to item, if any.
void removeFromRenderList(drawable* item);
// The next refresh that draws covers the whole screen, whatever the entries say changed: for a
// change no entry can place (a window switch). Adding or removing an entry does it by itself.
void redrawWholeScreen();
// When at least one entry needs a redraw, draws every entry in order: over the whole screen after
// a change of the list or redrawWholeScreen, else clipped to the part the entries say changed
// (what reaches the screen is the same, for less work). Returns whether it drew.
bool refreshScreen();
// The part of the screen the last refresh that drew covered (tests).
SDL_Rect lastDrawnArea();
// Starts SDL (video and joystick), the 480 x 272 x 32 screen and the font: 0 on success, 1 on failure.
int initGraphics();
