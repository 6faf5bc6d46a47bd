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
// Redraws everything when at least one entry needs it; returns whether it drew.
bool refreshScreen();
// Starts SDL (video and joystick), the 480 x 272 x 32 screen and the font: 0 on success, 1 on failure.
int initGraphics();
