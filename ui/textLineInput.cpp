// The one-line editor: key codes from the run's keyboard edit the text; the text, the keyboard
// and the blinking cursor are drawn while the input has the focus.
#include "ui/textLineInput.h"

#include <algorithm>
#include <string>

#include "graphics/drawable.h"
#include "graphics/textDrawing.h"
#include "graphics/textSurface.h"
#include "platform/clock.h"
#include "platform/frameWake.h"
#include "platform/controller.h"
#include "platform/trace.h"
#include "text/cellWidth.h"

namespace {

constexpr int cellPixels = 6;
constexpr int lineHeight = 13;
constexpr int cursorOffsetX = -2;  // the cursor image's stroke sits 2 pixels into its image

}  // namespace

textLineInput::~textLineInput() = default;

void textLineInput::initInput(int32_t columns, int32_t x, int32_t y, uint32_t newColour) {
  shown = false;
  if (surface != nullptr) SDL_FreeSurface(surface);
  surface = createTextSurface(columns * cellPixels, lineHeight, "text line input");
  dirty = true;
  layout = textLayout(static_cast<uint32_t>(columns), 1);
  colour = newColour;
  maxLength = columns;
  source = {0, 0, static_cast<Uint16>(columns * cellPixels), lineHeight};
  destination = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  cursor = 0;
  // The strip takes the row above the input.
  strip = std::make_unique<completionStrip>(columns, x, y - completionStrip::rowHeight);
  offered.clear();
}

void textLineInput::refreshOffers() {
  const wordPredictor* predictor = kit.predictor();
  std::vector<std::string> now;
  if (predictor != nullptr && offersWords()) now = predictor->offers(std::u32string_view(text).substr(0, static_cast<size_t>(cursor)), kit.offerCount());
  if (now == offered) return;
  offered = std::move(now);
  dirty = true;
}

void textLineInput::takeOffer(size_t which) {
  if (which >= offered.size()) return;
  const std::string insertion =
      wordPredictor::insertion(std::u32string_view(text).substr(0, static_cast<size_t>(cursor)), offered[which]);
  if (insertion.empty() || static_cast<int32_t>(text.size() + insertion.size()) > maxLength) return;
  for (char c : insertion) insertCharacter(static_cast<unsigned char>(c));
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
  if (textCells(text) + static_cast<uint32_t>(characterCells(character)) > static_cast<uint32_t>(maxLength)) return;
  if (character == U' ' && !text.empty() && text.back() == U' ') return;
  text.insert(text.begin() + cursor, character);
  cursor += 1;
  dirty = true;
}

int32_t textLineInput::cursorX() const {
  return destination.x + cellPixels * static_cast<int32_t>(textCells(std::u32string_view(text).substr(0, cursor))) +
         cursorOffsetX;
}

void textLineInput::setText(const wideText& newText) {
  text = newText.substr(0, charactersFitting(newText, static_cast<uint32_t>(maxLength)));
  cursor = static_cast<int32_t>(text.size());
  dirty = true;
  refreshOffers();
}

int32_t textLineInput::handleInput(SDL_Joystick* joystick) {
  onScreenKeyboard* keyboard = kit.keyboard();
  int code = keyboard != nullptr ? keyboard->readKey(joystick) : keyNone;
  // The desktop's Return key is Enter here, on either keyboard.
  const bool enterHeld = platform::controllerButton(joystick, padButton::enter) != 0;
  if (kit.enterPressed(enterHeld) && code == keyNone) code = keyCarriageReturn;
  switch (code) {
    case keyNone:
      break;
    case keyCursorLeft:
      if (cursor > 0) {
        cursor = static_cast<int32_t>(previousCharacter(text, static_cast<size_t>(cursor)));
        dirty = true;
      }
      break;
    case keyCursorRight:
      if (!text.empty() && cursor < static_cast<int32_t>(text.size())) {
        cursor = static_cast<int32_t>(nextCharacter(text, static_cast<size_t>(cursor)));
        dirty = true;
      }
      break;
    case keySelect:
      return onSelect();
    case keyStart:
      return 0;
    case keyBackspace:
      if (cursor > 0) {
        // The character before the cursor goes with the marks on it.
        const auto before = static_cast<int32_t>(previousCharacter(text, static_cast<size_t>(cursor)));
        text.erase(static_cast<size_t>(before), static_cast<size_t>(cursor - before));
        cursor = before;
      }
      dirty = true;
      break;
    case keyLineFeed:
    case keyCarriageReturn: {
      const int32_t next = onEnter();
      refreshOffers();
      return next;
    }
    case keyOfferFirst:
    case keyOfferSecond:
    case keyOfferThird:
    case keyOfferFourth:
      takeOffer(static_cast<size_t>(keyOfferFirst - code));
      break;
    default:
      insertCharacter(static_cast<char32_t>(code));
      break;
  }
  if (code != keyNone) refreshOffers();
  return index;
}

bool textLineInput::needsRedraw() {
  blinkOnly = false;
  if (!shown) return dirty;
  // The keyboard is polled every frame: its idle hiding depends on it.
  onScreenKeyboard* keyboard = kit.keyboard();
  const bool keyboardWants = keyboard != nullptr && keyboard->needsRedraw();
  const bool blinks = kit.blinkDue(platform::nowMs());
  platform::wakeBy(kit.nextBlinkAt());
  blinkOnly = blinks && !keyboardWants && !dirty;
  return keyboardWants || blinks || dirty;
}

SDL_Rect textLineInput::changedArea() {
  if (!shown) return dirty ? screenRect : SDL_Rect{0, 0, 0, 0};
  onScreenKeyboard* keyboard = kit.keyboard();
  if (dirty || (keyboard != nullptr && keyboard->needsRedraw())) return screenRect;
  const drawable* cursorImage = kit.cursorImage();
  if (cursorImage == nullptr) return {0, 0, 0, 0};
  return {static_cast<Sint16>(cursorX()), destination.y,
          cursorImage->source.w, cursorImage->source.h};
}

bool textLineInput::keepsRowsAlikeIn(const SDL_Rect& r) {
  const onScreenKeyboard* keyboard = kit.keyboard();
  if (shown && keyboard != nullptr && !keyboard->drawsNothing()) return false;
  const drawable* cursorImage = kit.cursorImage();
  const int height = std::max<int>(source.h, cursorImage != nullptr ? cursorImage->source.h : 0);
  // The strip's row above the line counts while it shows.
  const int top = (shown && !offered.empty()) ? destination.y - completionStrip::rowHeight : destination.y;
  return !rectsOverlap({0, static_cast<Sint16>(top), static_cast<Uint16>(screenRect.w), static_cast<Uint16>(height + destination.y - top)}, r);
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
  if (shown && kit.keyboard() != nullptr) kit.keyboard()->draw();
  if (shown && !offered.empty() && strip != nullptr) {
    strip->setOffers(offered, kit.kind());
    strip->draw();
  }
  kit.toggleBlinkIfDue(platform::nowMs());
  drawable* cursorImage = kit.cursorImage();
  if (shown && kit.blinkOn() && cursorImage != nullptr) {
    cursorImage->setPosition(static_cast<Sint16>(cursorX()), destination.y);
    cursorImage->draw();
  }
}

void textLineInput::show() {
  if (kit.keyboard() != nullptr) kit.keyboard()->activate();
  refreshOffers();
  kit.waitForEnterRelease();
  shown = true;
}

void textLineInput::hide() { shown = false; }
