// The keyboard choice file ("./wembo.cfg"): its first word picks the one on-screen keyboard of the
// run, which app/ makes at start-up and hands to the text inputs.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "keyboards/onScreenKeyboard.h"

// True when the choice file's first word selects the chord keyboard (exact match).
bool choosesChordKeyboard(std::string_view firstWord);
// The keyboard firstWord picks: the chord keyboard, or a grid keyboard placed at (228, 6).
std::unique_ptr<onScreenKeyboard> makeKeyboard(std::string_view firstWord);
// The first word of the choice file at path; empty when the file is missing, empty or unreadable,
// and, with a trace line saying why, when it is not a regular file or its first word is too long.
std::string readChoiceWord(const char* path);
// The keyboard the choice file at path picks.
std::unique_ptr<onScreenKeyboard> keyboardFromChoiceFile(const char* path);
