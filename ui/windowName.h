// The windows the main loop switches between, by name. The number of each is its place among the
// windows of the window manager, which is also what the trace prints of a switch.
#pragma once

#include <cstdint>

enum class windowName : int32_t {
  quit = -1,      // no window: the run ends
  contacts = 0,   // the contacts box, current at the start
  chat = 1,       // the chat input
  menu = 2,       // the main menu
  overMenu = 3,   // the one transient window above the menu: an account form or an account's actions
};

constexpr int32_t windowNumber(windowName name) { return static_cast<int32_t>(name); }
