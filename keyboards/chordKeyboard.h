// The keyboard of two-press chords: select and L act as keys of their own, R shows or hides
// the full-screen chord chart with a badge for the letters or digits layer.
#pragma once

#include "keyboards/onScreenKeyboard.h"

class chordKeyboard : public onScreenKeyboard {
 public:
  chordKeyboard();
  ~chordKeyboard() override = default;

  int readKey(SDL_Joystick* joystick) override;
  void setPosition(const int& x, const int& y) override;
  bool needsRedraw() override;
  void draw() override;
  void activate() override;

  // Whether the chord chart is shown (shared by every chord keyboard of the process).
  static bool chartShown();
  // Test seam: the module-wide state of a fresh process; the images are loaded again on demand.
  static void resetForTests();

 private:
  bool redrawPending = false;
};
