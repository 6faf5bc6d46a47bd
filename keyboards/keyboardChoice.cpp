// The rule that picks the keyboard class, and the reading of the choice file.
#include "keyboards/keyboardChoice.h"

#include <optional>

#include "keyboards/choiceWord.h"
#include "keyboards/chordKeyboard.h"
#include "keyboards/gridKeyboard.h"
#include "platform/regularFile.h"
#include "platform/trace.h"

namespace {
constexpr int gridKeyboardX = 228, gridKeyboardY = 6;
}

bool choosesChordKeyboard(std::string_view firstWord) { return firstWord == "rivodar"; }

std::unique_ptr<onScreenKeyboard> makeKeyboard(std::string_view firstWord) {
  if (choosesChordKeyboard(firstWord)) return std::make_unique<chordKeyboard>();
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
