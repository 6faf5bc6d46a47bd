// The rule that picks the keyboard class, and the reading of the choice file.
#include "keyboards/keyboardChoice.h"

#include <cctype>
#include <cstdio>

#include "keyboards/chordKeyboard.h"
#include "keyboards/gridKeyboard.h"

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
  // Longer words cannot be the chord keyboard's word; the bound keeps a huge file from being read.
  constexpr size_t longestWord = 32;
  std::string word;
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return word;
  int c = 0;
  while ((c = std::fgetc(file)) != EOF && std::isspace(c) != 0) {
  }
  while (c != EOF && std::isspace(c) == 0 && word.size() < longestWord) {
    word += static_cast<char>(c);
    c = std::fgetc(file);
  }
  std::fclose(file);
  return word;
}

std::unique_ptr<onScreenKeyboard> keyboardFromChoiceFile(const char* path) {
  return makeKeyboard(readChoiceWord(path));
}
