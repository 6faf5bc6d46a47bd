// The rule that picks the keyboard class, and the reading and writing of the choice file.
#include "keyboards/keyboardChoice.h"

#include <optional>

#include "keyboards/choiceWord.h"
#include "keyboards/chordKeyboard.h"
#include "keyboards/gridKeyboard.h"
#include "platform/regularFile.h"
#include "platform/trace.h"

namespace {
constexpr int gridKeyboardX = 228, gridKeyboardY = 6;
constexpr std::string_view chordWord = "rivodar";
}

bool choosesChordKeyboard(std::string_view firstWord) { return firstWord == chordWord; }

keyboardKind keyboardKindOf(std::string_view firstWord) {
  return choosesChordKeyboard(firstWord) ? keyboardKind::chord : keyboardKind::grid;
}

keyboardKind otherKeyboard(keyboardKind kind) {
  return kind == keyboardKind::chord ? keyboardKind::grid : keyboardKind::chord;
}

const char* keyboardName(keyboardKind kind) { return kind == keyboardKind::chord ? "chord" : "grid"; }

std::unique_ptr<onScreenKeyboard> makeKeyboard(std::string_view firstWord) {
  return makeKeyboard(keyboardKindOf(firstWord));
}

std::unique_ptr<onScreenKeyboard> makeKeyboard(keyboardKind kind) {
  if (kind == keyboardKind::chord) return std::make_unique<chordKeyboard>();
  auto keyboard = std::make_unique<gridKeyboard>();
  keyboard->setPosition(gridKeyboardX, gridKeyboardY);
  return keyboard;
}

std::string readChoiceWord(const char* path) {
  // Only the first word counts; a bound far above its length keeps a huge file from being read.
  constexpr size_t longestFile = 4096;
  const regularFileText file = readRegularFile(path, longestFile);
  if (file.status == regularFileStatus::notRegular) {
    platform::traceFormat("Ignoring %s: it is not a regular file", path);
  }
  if (file.status != regularFileStatus::read) return std::string();
  std::optional<std::string> word = keyboardChoiceWord(file.text);
  if (!word) {
    platform::traceFormat("Ignoring %s: its first word is longer than %zu bytes", path, longestChoiceWord);
    return std::string();
  }
  return *word;
}

std::unique_ptr<onScreenKeyboard> keyboardFromChoiceFile(const char* path) {
  return makeKeyboard(readChoiceWord(path));
}

bool writeKeyboardChoice(const char* path, keyboardKind kind) {
  // A folder or a FIFO there is the user's; never replace it.
  if (holdsNonRegularFile(path)) {
    platform::traceFormat("Not writing %s: it is not a regular file", path);
    return false;
  }
  // Any word but the chord keyboard's picks the grid; "grid" says so to whoever opens the file.
  const std::string word = kind == keyboardKind::chord ? std::string(chordWord) : std::string("grid");
  if (replaceFileText(path, word + "\n", 0644)) return true;
  platform::traceFormat("Cannot write %s", path);
  return false;
}
