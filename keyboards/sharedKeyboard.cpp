// The shared keyboard and the rule that picks its class.
#include "keyboards/sharedKeyboard.h"

#include "keyboards/chordKeyboard.h"
#include "keyboards/gridKeyboard.h"

// Owns the keyboard for the whole run. It is empty until the first createSharedKeyboard call, and
// empty again after resetSharedKeyboardForTests.
std::unique_ptr<onScreenKeyboard> sharedKeyboard;

namespace {
constexpr int gridKeyboardX = 228, gridKeyboardY = 6;
}

bool choosesChordKeyboard(std::string_view firstWord) { return firstWord == "rivodar"; }

onScreenKeyboard& createSharedKeyboard(std::string_view firstWord) {
  // An existing keyboard is returned unchanged, so the word passed on later calls is ignored even
  // when it would choose the other class.
  if (sharedKeyboard) return *sharedKeyboard;
  if (choosesChordKeyboard(firstWord)) {
    sharedKeyboard = std::make_unique<chordKeyboard>();
  } else {
    sharedKeyboard = std::make_unique<gridKeyboard>();
    // Only the grid keyboard is given a position here.
    sharedKeyboard->setPosition(gridKeyboardX, gridKeyboardY);
  }
  return *sharedKeyboard;
}

void resetSharedKeyboardForTests() {
  sharedKeyboard.reset();
}
