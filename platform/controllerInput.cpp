// Names of the console's buttons, shared by the script reader, the key map and the button print-out.
#include "platform/controllerInput.h"

namespace platform {
namespace {
// Each name sits at the index of its padButton value, and controllerButtonFromName casts an index
// back to padButton, so this order must follow padButton's numbering.
constexpr const char* names[padButtonCount] = {"triangle", "circle", "cross", "square", "l",
                                                      "r",        "down",   "left",  "up",     "right",
                                                      "select",   "start",  "home",  "hold",  "enter"};
}  // namespace

const char* controllerButtonName(padButton button) {
  const auto index = static_cast<int>(button);
  // An index at or past padButtonCount gives "?" instead of reading past the table.
  return index < padButtonCount ? names[index] : "?";
}

std::optional<padButton> controllerButtonFromName(const std::string& name) {
  for (int i = 0; i < padButtonCount; ++i) {
    // Exact, case-sensitive comparison: "Cross" matches nothing.
    if (name == names[i]) return static_cast<padButton>(i);
  }
  return std::nullopt;
}

std::string describeInput(const controllerInput& input) {
  std::string text;
  for (int i = 0; i < padButtonCount; ++i) {
    // Bit i is button i, so names come out in table order: buttons 0b101 gives "triangle cross".
    if ((input.buttons >> i) & 1u) {
      if (!text.empty()) text += ' ';
      text += names[i];
    }
  }
  // With nothing held and the stick centred, the result is an empty string.
  if (input.axes[0] != 0 || input.axes[1] != 0) {
    if (!text.empty()) text += ' ';
    text += "stick " + std::to_string(input.axes[0]) + " " + std::to_string(input.axes[1]);
  }
  return text;
}

}  // namespace platform
