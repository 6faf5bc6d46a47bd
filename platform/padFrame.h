// This frame's controller next to the last frame's: which buttons are held, which went down and
// which came up, and the stick. The frame loop reads one a frame (platform/controller.h) and every
// screen and keyboard takes it from there: no widget keeps its own copy of last frame's buttons.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/controllerInput.h"
#include "platform/padButton.h"

// Buttons asked about together ("any of up, down and cross").
class padButtons {
 public:
  constexpr padButtons(std::initializer_list<padButton> buttons) {
    for (padButton button : buttons) bits |= buttonBit(button);
  }
  constexpr uint32_t mask() const { return bits; }

 private:
  uint32_t bits = 0;
};

class padFrame {
 public:
  // Nothing held now or the frame before.
  padFrame() = default;
  padFrame(const platform::controllerInput& now, const platform::controllerInput& before) : now(now), before(before) {}

  bool held(padButton button) const { return (now.buttons & buttonBit(button)) != 0; }
  // Held now and not the frame before. A tap shorter than a frame is held for one frame, so it
  // is pressed in that frame and released in the next.
  bool pressed(padButton button) const { return held(button) && !heldBefore(button); }
  bool released(padButton button) const { return !held(button) && heldBefore(button); }
  bool heldBefore(padButton button) const { return (before.buttons & buttonBit(button)) != 0; }
  bool anyHeld(padButtons buttons) const { return (now.buttons & buttons.mask()) != 0; }
  // One of buttons is down and none of them was the frame before: the group acts once until all
  // of it is let go (a second button joining a held one is no new press).
  bool pressedFromRest(padButtons buttons) const {
    return anyHeld(buttons) && (before.buttons & buttons.mask()) == 0;
  }

  // The stick's axes, -32768 (left, up) to 32767 (right, down).
  int16_t stickX() const { return now.axes[0]; }
  int16_t stickY() const { return now.axes[1]; }

 private:
  platform::controllerInput now;
  platform::controllerInput before;
};
