// The frame loop of the application, the window list and the rules for switching windows.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "graphics/drawable.h"
#include "ui/window.h"
#include "ui/windowList.h"

// The main menu's index (2 once the start-up sequence has run); higher windows are transient.
extern int menuIndex;
// Index of the current window; 0 when the loop starts (window 0 is current without a show).
extern int current;
// Marks which permanent pane is current: (378, 0) for window 0, (150, 0) for window 1. May be null.
extern drawable* currentMarker;
// Where the main menu keeps its returnIndex: set when the menu is entered from a lower window. May be null.
extern int* menuReturnIndex;

// Appends a window and tells it its index.
void appendWindow(window* item);

// One frame: controller, current window, switch, the per-frame work, 10 ms, refresh.
// Returns false when the loop is to end (a window returned -1 or a quit was requested).
bool runFrame(SDL_Joystick* joystick, const std::function<void()>& perFrameWork);
// Runs frames until one returns false. perFrameWork is the gateway's poll (may be empty).
void mainLoop(SDL_Joystick* joystick, const std::function<void()>& perFrameWork);
// Switches from current to next as the loop does (the trace line, return index, hide, transient
// deletion, show, marker, full redraw). next must differ from current.
void switchWindow(int next);
