// The windows the main loop can make current, by index. Kept in ui/ because the main menu
// appends its forms here and the screens look at its size.
#pragma once

#include <vector>

#include "ui/window.h"

// Index = position; every window is told its index (setIndex) when appended. Not owning, except
// that the main loop deletes the transient window above the menu when it is left.
extern std::vector<window*> windowList;
