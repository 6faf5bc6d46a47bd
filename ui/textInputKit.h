// What every text line input of the run shares: the one on-screen keyboard, the cursor image,
// the cursor's blink phase and the words the completion strip offers. app/ builds it with the keyboard the choice file picks and hands it to
// the inputs.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/drawable.h"
#include "keyboards/keyboardChoice.h"
#include "keyboards/onScreenKeyboard.h"
#include "keyboards/userWords.h"
#include "keyboards/wordList.h"
#include "keyboards/wordPredictor.h"
#include "text/wideText.h"

class textInputKit {
 public:
  // keyboard (of kind) may be null: the inputs then read no keys. Loads the cursor image
  // "./pics/blinker.png" (none when it cannot be loaded), the word file "./words.dict" and, when
  // that loaded, the user's words "./words.user" (without a word file nothing is offered or learned).
  explicit textInputKit(std::unique_ptr<onScreenKeyboard> keyboard, keyboardKind kind = keyboardKind::grid);
  ~textInputKit();
  textInputKit(const textInputKit&) = delete;
  textInputKit& operator=(const textInputKit&) = delete;

  onScreenKeyboard* keyboard() const { return keys.get(); }
  // Which of the two keyboards the inputs use; the key hints depend on it.
  keyboardKind kind() const { return keysKind; }
  // The console buttons that type Enter and that leave for the contacts on the keyboard in use,
  // for the key hints.
  const char* enterKeyName() const { return keysKind == keyboardKind::chord ? "START" : "DOWN"; }
  const char* contactsKeyName() const { return keysKind == keyboardKind::chord ? "L" : "START"; }
  // How many words of the strip the keyboard in use can take: R tapped, with left, with right on
  // the grid; a flick right, up, left and down on the chord keyboard.
  size_t offerCount() const { return keysKind == keyboardKind::chord ? 4 : 3; }
  // Replaces the keyboard: the main menu's switch, or a test standing in one of its own. The
  // inputs read the new one from their next frame on.
  void setKeyboard(std::unique_ptr<onScreenKeyboard> keyboard, keyboardKind kind = keyboardKind::grid) {
    keys = std::move(keyboard);
    keysKind = kind;
  }
  drawable* cursorImage() const { return cursor.get(); }

  // What the strip offers; null when there is no word file.
  const wordPredictor* predictor() const { return words.size() > 0 ? &wordsOffered : nullptr; }
  // Learns the words of a line sent to a contact and writes the user's words file.
  void learnLine(const wideText& line);
  const userWords& ownWords() const { return own; }

  // Whether more than 500 ms have passed since the phase last changed.
  bool blinkDue(uint32_t now) const;
  // The first time at which blinkDue holds.
  uint32_t nextBlinkAt() const;
  // Every input toggles the one phase when it is due, shown or not.
  void toggleBlinkIfDue(uint32_t now);
  bool blinkOn() const { return on; }


 private:
  std::unique_ptr<onScreenKeyboard> keys;
  keyboardKind keysKind;
  std::unique_ptr<drawable> cursor;
  wordList words;
  userWords own;
  wordPredictor wordsOffered{words, own};
  bool on = false;
  uint32_t lastToggle = 0;
};
