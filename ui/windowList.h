// The windows the main loop can make current, by index. Kept below app/ because the main menu
// appends its forms here and the screens look at its size.
#pragma once

#include <vector>

#include "app/window.h"

// Index = position; every window is told its index (setIndex) when appended. Not owning, except
// that the main loop deletes the transient window above the menu when it is left.
extern std::vector<window*> windowList;
