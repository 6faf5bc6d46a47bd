// The key bindings: the left hand has the stick (W A S D) and the L trigger, the right hand the face
// buttons in the console's diamond (I J K L) and the R trigger; the arrows are the d-pad.
#include "platform/keyboardMap.h"

#include <iterator>

namespace platform {
namespace {

struct binding {
  SDLKey key;
  const char* keyName;
  int button;      // SDL button number, or -1 for a stick direction
  int axis;        // stick axis for a direction
  int16_t value;   // stick position for a direction
};

constexpr binding bindings[] = {
    {SDLK_UP, "Up arrow", 8, 0, 0},
    {SDLK_DOWN, "Down arrow", 6, 0, 0},
    {SDLK_LEFT, "Left arrow", 7, 0, 0},
    {SDLK_RIGHT, "Right arrow", 9, 0, 0},
    {SDLK_i, "I", 0, 0, 0},
    {SDLK_l, "L", 1, 0, 0},
    {SDLK_k, "K", 2, 0, 0},
    {SDLK_j, "J", 3, 0, 0},
    {SDLK_q, "Q", 4, 0, 0},
    {SDLK_o, "O", 5, 0, 0},
    {SDLK_BACKSPACE, "Backspace", 10, 0, 0},
    {SDLK_RETURN, "Enter", 11, 0, 0},
    {SDLK_KP_ENTER, "keypad Enter", 11, 0, 0},
    {SDLK_h, "H", 12, 0, 0},
    {SDLK_w, "W", -1, 1, -32768},
    {SDLK_s, "S", -1, 1, 32767},
    {SDLK_a, "A", -1, 0, -32768},
    {SDLK_d, "D", -1, 0, 32767},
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
    if (bindings[i].button >= 0) {
      input.buttons |= 1u << bindings[i].button;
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
  for (int button = 0; button < controllerButtonCount; ++button) {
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
  text += "  F12       write a screenshot\n";
  return text;
}

}  // namespace platform
