// The one on-screen keyboard of the process, created by the first text input and kept for the run.
#pragma once

#include <memory>
#include <string_view>

#include "keyboards/onScreenKeyboard.h"

extern std::unique_ptr<onScreenKeyboard> sharedKeyboard;

// True when the keyboard choice file's first word selects the chord keyboard (exact match).
bool choosesChordKeyboard(std::string_view firstWord);
// Creates sharedKeyboard from the choice file's first word unless it exists; a grid keyboard is
// placed at (228, 6). Later calls change nothing.
onScreenKeyboard& createSharedKeyboard(std::string_view firstWord);

// Test seam: destroys the keyboard (and with it its engine and decoder), so that the next text
// input chooses again and starts as in a fresh process.
void resetSharedKeyboardForTests();
