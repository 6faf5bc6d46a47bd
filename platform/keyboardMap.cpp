// The key bindings: the left hand has the stick (W A S D) and the L trigger, the right hand the face
// buttons in the console's diamond (I J K L) and the R trigger; the arrows are the d-pad.
#include "platform/keyboardMap.h"

#include <iterator>
#include <optional>

namespace platform {
namespace {

struct binding {
  SDLKey key;
  const char* keyName;
  std::optional<padButton> button;  // nothing for a stick direction
  int axis;        // stick axis for a direction
  int16_t value;   // stick position for a direction
};

constexpr binding bindings[] = {
    {SDLK_UP, "Up arrow", padButton::up, 0, 0},
    {SDLK_DOWN, "Down arrow", padButton::down, 0, 0},
    {SDLK_LEFT, "Left arrow", padButton::left, 0, 0},
    {SDLK_RIGHT, "Right arrow", padButton::right, 0, 0},
    {SDLK_i, "I", padButton::triangle, 0, 0},
    {SDLK_l, "L", padButton::circle, 0, 0},
    {SDLK_k, "K", padButton::cross, 0, 0},
    {SDLK_j, "J", padButton::square, 0, 0},
    {SDLK_q, "Q", padButton::l, 0, 0},
    {SDLK_o, "O", padButton::r, 0, 0},
    {SDLK_BACKSPACE, "Backspace", padButton::select, 0, 0},
    {SDLK_RETURN, "Return", padButton::enter, 0, 0},
    {SDLK_KP_ENTER, "keypad Enter", padButton::start, 0, 0},
    {SDLK_h, "H", padButton::home, 0, 0},
    {SDLK_w, "W", std::nullopt, 1, -32768},
    {SDLK_s, "S", std::nullopt, 1, 32767},
    {SDLK_a, "A", std::nullopt, 0, -32768},
    {SDLK_d, "D", std::nullopt, 0, 32767},
};
constexpr int bindingCount = static_cast<int>(std::size(bindings));
static_assert(bindingCount <= 64);

int find(SDLKey key) {
  for (int i = 0; i < bindingCount; ++i) {
    if (bindings[i].key == key) return i;
  }
  return -1;
}

}  // namespace

bool keyboardMap::keyDown(SDLKey key) {
  const int i = find(key);
  if (i < 0) return false;
  held |= uint64_t{1} << i;
  tapped |= uint64_t{1} << i;
  return true;
}

bool keyboardMap::keyUp(SDLKey key) {
  const int i = find(key);
  if (i < 0) return false;
  held &= ~(uint64_t{1} << i);
  return true;
}

void keyboardMap::releaseAll() { held = tapped = 0; }

controllerInput keyboardMap::frame() {
  const uint64_t active = held | tapped;
  tapped = 0;
  controllerInput input;
  int sums[2] = {0, 0};
  for (int i = 0; i < bindingCount; ++i) {
    if (((active >> i) & 1u) == 0) continue;
    if (bindings[i].button) {
      input.buttons |= buttonBit(*bindings[i].button);
    } else {
      sums[bindings[i].axis] += bindings[i].value;
    }
  }
  // Opposite directions held together cancel out to the centre.
  for (int axis = 0; axis < 2; ++axis) {
    input.axes[axis] = static_cast<int16_t>(sums[axis] < -1 ? -32768 : sums[axis] > 1 ? 32767 : 0);
  }
  return input;
}

std::string keyboardMap::help() {
  std::string text;
  for (int index = 0; index < padButtonCount; ++index) {
    const auto button = static_cast<padButton>(index);
    std::string keys;
    for (const binding& b : bindings) {
      if (b.button != button) continue;
      keys += keys.empty() ? "" : " or ";
      keys += b.keyName;
    }
    if (keys.empty()) continue;
    std::string name = controllerButtonName(button);
    text += "  " + name + std::string(10 - name.size(), ' ') + keys + "\n";
  }
  text += "  stick     W up, S down, A left, D right (two together for a diagonal)\n";
  text += "  F12       write a screenshot (wembo-N.png in the screenshot folder)\n";
  return text;
}

}  // namespace platform
