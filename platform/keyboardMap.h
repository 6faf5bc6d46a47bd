// The desktop keyboard standing in for the console's controls, built from key events (polling the
// key state misses short taps): a key tapped and released within one frame still counts as held
// for that frame.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/controllerInput.h"

namespace platform {

class keyboardMap {
 public:
  // Returns true when the key is part of the map.
  bool keyDown(SDLKey key);
  bool keyUp(SDLKey key);
  // The window lost the focus: key releases will not arrive.
  void releaseAll();
  // What is held in this frame; taps since the previous frame are then forgotten.
  controllerInput frame();

  // One line per control: "  cross          K".
  static std::string help();

 private:
  uint64_t held = 0;    // bit i = binding i
  uint64_t tapped = 0;  // pressed since the previous frame
};

}  // namespace platform
