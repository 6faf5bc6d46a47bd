// One frame of controller input as a source gives it: held buttons (bit n = SDL button n) and the stick.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/padButton.h"

namespace platform {

struct controllerInput {
  uint32_t buttons = 0;
  int16_t axes[2] = {0, 0};

  bool empty() const { return buttons == 0 && axes[0] == 0 && axes[1] == 0; }
};

// The names of the console's 14 buttons: "triangle", "circle", "cross", "square", "l", "r",
// "down", "left", "up", "right", "select", "start", "home", "hold"; and "enter", the desktop's
// Return key.
const char* controllerButtonName(padButton button);
// The button of a name above, or nothing.
std::optional<padButton> controllerButtonFromName(const std::string& name);
// "cross down stick -32768 0": the held buttons by name, then the stick when off centre.
std::string describeInput(const controllerInput& input);

}  // namespace platform
