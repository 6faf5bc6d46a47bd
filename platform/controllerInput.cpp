// Names of the console's buttons, shared by the script reader, the key map and the button print-out.
#include "platform/controllerInput.h"

namespace platform {
namespace {
constexpr const char* names[controllerButtonCount] = {"triangle", "circle", "cross", "square", "l",
                                                      "r",        "down",   "left",  "up",     "right",
                                                      "select",   "start",  "home",  "hold"};
}  // namespace

const char* controllerButtonName(int button) {
  return button >= 0 && button < controllerButtonCount ? names[button] : "?";
}

int controllerButtonFromName(const std::string& name) {
  for (int i = 0; i < controllerButtonCount; ++i) {
    if (name == names[i]) return i;
  }
  return -1;
}

std::string describeInput(const controllerInput& input) {
  std::string text;
  for (int i = 0; i < controllerButtonCount; ++i) {
    if ((input.buttons >> i) & 1u) {
      if (!text.empty()) text += ' ';
      text += names[i];
    }
  }
  if (input.axes[0] != 0 || input.axes[1] != 0) {
    if (!text.empty()) text += ' ';
    text += "stick " + std::to_string(input.axes[0]) + " " + std::to_string(input.axes[1]);
  }
  return text;
}

}  // namespace platform
