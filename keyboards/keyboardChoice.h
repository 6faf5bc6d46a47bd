// The keyboard choice file ("./wembo.cfg"): its first word picks the on-screen keyboard the text
// inputs use, which app/ makes at start-up and the main menu can switch and write back.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "keyboards/onScreenKeyboard.h"

enum class keyboardKind { grid, chord };

constexpr const char* keyboardChoicePath = "./wembo.cfg";

// True when the choice file's first word selects the chord keyboard (exact match).
bool choosesChordKeyboard(std::string_view firstWord);
keyboardKind keyboardKindOf(std::string_view firstWord);
// The other of the two keyboards.
keyboardKind otherKeyboard(keyboardKind kind);
// "grid" or "chord", as the menu and the trace name them.
const char* keyboardName(keyboardKind kind);
// A keyboard of kind: the chord keyboard, or a grid keyboard placed at (228, 6).
std::unique_ptr<onScreenKeyboard> makeKeyboard(keyboardKind kind);
// The keyboard firstWord picks.
std::unique_ptr<onScreenKeyboard> makeKeyboard(std::string_view firstWord);
// The first word of the choice file at path; empty when the file is missing, empty or unreadable,
// and, with a trace line saying why, when it is not a regular file or its first word is too long.
std::string readChoiceWord(const char* path);
// The keyboard the choice file at path picks.
std::unique_ptr<onScreenKeyboard> keyboardFromChoiceFile(const char* path);
// Replaces the choice file at path with the word that picks kind ("rivodar" or "grid"), so that
// the next start-up reads the same choice. Refused, with a trace line, when something other than a
// regular file is at path; false when the file could not be written.
bool writeKeyboardChoice(const char* path, keyboardKind kind);
