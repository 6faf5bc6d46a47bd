// Whether the window the plug-in is about to ask for can be shown: with DISPLAY set and SDL left
// to its X11 driver, a display that cannot be opened would otherwise leave the run going on with
// no window at all, invisibly.
#pragma once

#include <string>

// Empty when the run may go on; else why it cannot (the display named in DISPLAY cannot be opened).
std::string unopenableDisplay();
