// The console's buttons, numbered as the SDL joystick presents them, and the bit of each in a mask
// of held buttons (bit n = button n). The one place button numbers are defined.
#pragma once

#include <cstdint>

enum class padButton : uint8_t {
  triangle = 0,
  circle = 1,
  cross = 2,
  square = 3,
  l = 4,
  r = 5,
  down = 6,
  left = 7,
  up = 8,
  right = 9,
  select = 10,
  start = 11,
  home = 12,
  hold = 13,
  // Not on the console: the desktop's Return key. Where text is typed it is Enter (as the
  // keyboards' own enter); everywhere else it acts as start.
  enter = 14,
};

constexpr int padButtonCount = 15;

constexpr uint32_t buttonBit(padButton button) { return 1u << static_cast<unsigned>(button); }
