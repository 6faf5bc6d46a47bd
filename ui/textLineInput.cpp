// The one-line editor: key codes from the shared keyboard edit the text; the text, the keyboard
// and the blinking cursor are drawn while the input has the focus.
#include "ui/textLineInput.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "graphics/drawable.h"
#include "graphics/textDrawing.h"
#include "graphics/textSurface.h"
#include "platform/clock.h"
#include "platform/trace.h"
#include "ui/windowList.h"

namespace {

constexpr int cellWidth = 6;
constexpr int lineHeight = 13;
constexpr uint32_t blinkMs = 500;
constexpr int cursorOffsetX = -2;  // the cursor image's stroke sits 2 pixels into its image

// Created by the first text line input of the process and kept for the run.
struct sharedInputState {
  bool created = false;
  std::unique_ptr<drawable> cursorImage;  // none when "./pics/blinker.png" could not be loaded
  bool blinkOn = false;
  uint32_t lastToggle = 0;
};
sharedInputState shared;

// The first word of the keyboard choice file; empty when the file is missing, empty or unreadable.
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

void createSharedState() {
  shared.created = true;
  createSharedKeyboard(readChoiceWord("./wembo.cfg"));
  auto cursorImage = std::make_unique<drawable>("./pics/blinker.png");
  if (cursorImage->surface != nullptr) shared.cursorImage = std::move(cursorImage);
  shared.blinkOn = false;
  shared.lastToggle = 0;
}

bool blinkDue(uint32_t now) { return now - shared.lastToggle > blinkMs; }

}  // namespace

textLineInput::~textLineInput() = default;

void textLineInput::initInput(int32_t columns, int32_t x, int32_t y, uint32_t newColour) {
  shown = false;
  if (!shared.created) createSharedState();
  if (surface != nullptr) SDL_FreeSurface(surface);
  surface = createTextSurface(columns * cellWidth, lineHeight, "text line input");
  dirty = true;
  layout = textLayout(static_cast<uint32_t>(columns), 1);
  colour = newColour;
  maxLength = columns;
  source = {0, 0, static_cast<Uint16>(columns * cellWidth), lineHeight};
  destination = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  cursor = 0;
}

void textLineInput::clearSurface() {
  dirty = true;
  clearTextSurface(surface);
}

void textLineInput::insertCharacter(char32_t character) {
  const auto length = static_cast<int32_t>(text.size());
  if (character == U' ') {
    if (cursor == 0 || text[cursor - 1] == U' ' || (cursor < length && text[cursor] == U' ')) return;
  }
  if (length >= maxLength) return;
  if (character == U' ' && !text.empty() && text.back() == U' ') return;
  text.insert(text.begin() + cursor, character);
  cursor += 1;
  dirty = true;
}

int32_t textLineInput::handleInput(SDL_Joystick* joystick) {
  const int code = sharedKeyboard ? sharedKeyboard->readKey(joystick) : keyNone;
  switch (code) {
    case keyNone:
      break;
    case keyCursorLeft:
      if (cursor > 0) {
        cursor -= 1;
        dirty = true;
      }
      break;
    case keyCursorRight:
      if (!text.empty() && cursor < static_cast<int32_t>(text.size())) {
        cursor += 1;
        dirty = true;
      }
      break;
    case keySelect:
      return static_cast<int32_t>(windowList.size()) - 1;
    case keyStart:
      return 0;
    case keyBackspace:
      if (cursor > 0) {
        text.erase(static_cast<size_t>(cursor - 1), 1);
        cursor -= 1;
      }
      dirty = true;
      break;
    case keyLineFeed:
    case keyCarriageReturn:
      return onEnter();
    default:
      insertCharacter(static_cast<char32_t>(code));
      break;
  }
  return index;
}

bool textLineInput::needsRedraw() {
  if (!shown) return dirty;
  // The keyboard is polled every frame: its idle hiding depends on it.
  const bool keyboardWants = sharedKeyboard && sharedKeyboard->needsRedraw();
  return keyboardWants || blinkDue(platform::nowMs()) || dirty;
}

void textLineInput::draw() {
  if (dirty) {
    platform::traceLine("Redrawing TLI");
    clearSurface();
    layout.clear();
    layout.addText(displayedText(), colour);
    if (surface != nullptr) drawTextLayout(layout, surface, true, 0);
  }
  dirty = false;
  drawable::draw();
  if (shown && sharedKeyboard) sharedKeyboard->draw();
  const uint32_t now = platform::nowMs();
  if (blinkDue(now)) {
    // Every input toggles the one blink phase, shown or not.
    shared.blinkOn = !shared.blinkOn;
    shared.lastToggle = now;
  }
  if (shown && shared.blinkOn && shared.cursorImage) {
    shared.cursorImage->setPosition(static_cast<Sint16>(destination.x + cellWidth * cursor + cursorOffsetX),
                                    destination.y);
    shared.cursorImage->draw();
  }
}

void textLineInput::show() {
  if (sharedKeyboard) sharedKeyboard->activate();
  shown = true;
}

void textLineInput::hide() { shown = false; }

void textLineInput::resetSharedStateForTests() {
  shared = sharedInputState{};
  resetSharedKeyboardForTests();
}
