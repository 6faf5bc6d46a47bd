// The one-line editor: key codes from the run's keyboard edit the text; the text, the keyboard
// and the blinking cursor are drawn while the input has the focus.
#include "ui/textLineInput.h"

#include <algorithm>
#include <string>
#include <utility>

#include "graphics/drawable.h"
#include "graphics/textDrawing.h"
#include "graphics/textSurface.h"
#include "keyboards/letterVariants.h"
#include "platform/clock.h"
#include "platform/frameWake.h"
#include "platform/trace.h"
#include "text/cellWidth.h"

namespace {

constexpr int cellPixels = 6;
constexpr int lineHeight = 13;
constexpr int cursorOffsetX = -2;  // the cursor image's stroke sits 2 pixels into its image
constexpr char32_t moreBefore = U'\u00AB', moreAfter = U'\u00BB';  // text out of view to that side
constexpr uint32_t signColour = 0x163C9DFF;
constexpr uint32_t fullColour = 0xA21818FF;

}  // namespace

textLineInput::~textLineInput() = default;

void textLineInput::initInput(int32_t columns, int32_t x, int32_t y, uint32_t newColour) {
  shown = false;
  // initInput may run again on the same input, so the previous surface is freed first.
  if (surface != nullptr) SDL_FreeSurface(surface);
  surface = createTextSurface(columns * cellPixels, lineHeight, "text line input");
  dirty = true;
  layout = textLayout(static_cast<uint32_t>(columns), 1);
  colour = newColour;
  // Until setCapacity the text may take only the cells shown, so the line neither scrolls nor
  // shows a sign.
  maxLength = columns;
  columnsShown = columns;
  scrollStart = 0;
  source = {0, 0, static_cast<Uint16>(columns * cellPixels), lineHeight};
  destination = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  cursor = 0;
  // The strip takes the row above the input.
  strip = std::make_unique<completionStrip>(columns, x, y - completionStrip::rowHeight);
  offered.clear();
}

void textLineInput::setCapacity(int32_t cells) {
  // A capacity below the columns shown is raised to them: 20 cells with 30 columns gives 30, an
  // input that never scrolls.
  maxLength = std::max(cells, columnsShown);
  followCursor();
  dirty = true;
}

wideText textLineInput::signText() const {
  // Without room beyond the columns shown there is never a sign.
  if (maxLength <= columnsShown) return {};
  // With a capacity of 200 cells, a 150-cell text leaves 50, which is more than 40, so there is no
  // sign; 170 cells gives "30 left"; 200 gives "full".
  const int32_t left = maxLength - static_cast<int32_t>(textCells(text));
  if (left <= 0) return U"full";
  if (left > nearEndCells) return {};
  std::u32string sign;
  // The digits and letters are ASCII, so each byte widens to one character.
  for (char c : std::to_string(left) + " left") sign += static_cast<char32_t>(c);
  return sign;
}

int32_t textLineInput::roomInView() const {
  const wideText sign = signText();
  // The sign and one blank cell before it are taken from the view; for 30 columns and "30 left" (7
  // cells) that leaves 22.
  int32_t room = columnsShown - (sign.empty() ? 0 : static_cast<int32_t>(textCells(sign)) + 1);
  // The cursor after the last character takes a cell; a text longer than that keeps one for each mark.
  if (static_cast<int32_t>(textCells(text)) + 1 > room) room -= 1 + (scrollStart > 0 ? 1 : 0);
  // At least one cell is kept, so the scroll loops and charactersFitting always have room to work
  // with.
  return std::max(room, 1);
}

void textLineInput::followCursor() {
  if (maxLength <= columnsShown) {
    scrollStart = 0;
    return;
  }
  const std::u32string_view all(text);
  // A cursor left of the view pulls the start of the view back to it.
  scrollStart = std::min(scrollStart, cursor);
  // The cursor's cell after the characters before it must be in view.
  while (scrollStart < cursor &&
         static_cast<int32_t>(textCells(all.substr(scrollStart, static_cast<size_t>(cursor - scrollStart)))) + 1 > roomInView()) {
    // The start moves one character at a time as nextCharacter steps, and room is asked again each
    // step because the left mark depends on scrollStart.
    scrollStart = static_cast<int32_t>(nextCharacter(all, static_cast<size_t>(scrollStart)));
  }
  // Text taken away at the end lets the view come back left as far as it stays full.
  while (scrollStart > 0) {
    const int32_t before = scrollStart;
    scrollStart = static_cast<int32_t>(previousCharacter(all, static_cast<size_t>(scrollStart)));
    // If stepping back one character makes the rest overflow, the last start that fitted is
    // restored.
    if (static_cast<int32_t>(textCells(all.substr(static_cast<size_t>(scrollStart)))) + 1 > roomInView()) {
      scrollStart = before;
      break;
    }
  }
}

wideText textLineInput::shownLine() const {
  // displayedText is virtual, so a masked field is measured and cut by what it shows.
  const wideText all = displayedText();
  if (maxLength <= columnsShown) return all;
  // The min keeps the cut inside the displayed text, which may be shorter than the text.
  const std::u32string_view rest = std::u32string_view(all).substr(std::min<size_t>(static_cast<size_t>(scrollStart), all.size()));
  const size_t fitting = charactersFitting(rest, static_cast<uint32_t>(roomInView()));
  wideText line;
  if (scrollStart > 0) line += moreBefore;
  line += rest.substr(0, fitting);
  // The right mark shows only when characters were cut off after the fitting ones.
  if (fitting < rest.size()) line += moreAfter;
  return line;
}

void textLineInput::refreshOffers() {
  std::vector<std::string> now;
  // Only the text before the cursor is looked at; the kit asks for 3 words on the grid keyboard
  // and 4 on the chord keyboard.
  if (offersWords()) now = offersFor(std::u32string_view(text).substr(0, static_cast<size_t>(cursor)), kit.offerCount());
  // Unchanged offers leave dirty alone, so repeated calls do not force a redraw.
  if (now == offered) return;
  offered = std::move(now);
  dirty = true;
}

std::vector<std::string> textLineInput::offersFor(std::u32string_view before, size_t limit) const {
  const wordPredictor* predictor = kit.predictor();
  if (predictor == nullptr) return {};
  return predictor->offers(before, limit);
}

std::string textLineInput::insertionFor(std::u32string_view before, const std::string& offer) const {
  return wordPredictor::insertion(before, offer);
}

void textLineInput::takeOffer(size_t which) {
  if (which >= offered.size()) return;
  const std::string insertion = insertionFor(std::u32string_view(text).substr(0, static_cast<size_t>(cursor)), offered[which]);
  // Either the whole insertion goes in or nothing does.
  if (insertion.empty() || static_cast<int32_t>(text.size() + insertion.size()) > maxLength) return;
  // Each byte goes through insertCharacter, so its space and cell rules still apply; the unsigned
  // char cast keeps bytes above 127 from turning negative.
  for (char c : insertion) insertCharacter(static_cast<unsigned char>(c));
}

void textLineInput::replaceWithVariant(bool forward) {
  if (cursor <= 0) return;
  // A reference, so the assignment below edits the text in place.
  char32_t& before = text[static_cast<size_t>(cursor - 1)];
  const char32_t variant = forward ? letterVariants::next(before) : letterVariants::previous(before);
  // A character without variants comes back unchanged, and nothing happens.
  if (variant == before) return;
  // The total after the swap: a 10-cell text whose 1-cell letter becomes a 2-cell variant comes to
  // 11 cells.
  const int32_t cellsAfter = static_cast<int32_t>(textCells(text)) - characterCells(before) + characterCells(variant);
  if (cellsAfter > maxLength) return;
  before = variant;
  dirty = true;
}

void textLineInput::clearSurface() {
  dirty = true;
  clearTextSurface(surface);
}

void textLineInput::insertCharacter(char32_t character) {
  const auto length = static_cast<int32_t>(text.size());
  if (character == U' ') {
    // A space is refused at the start and next to a space on either side of the cursor.
    if (cursor == 0 || text[cursor - 1] == U' ' || (cursor < length && text[cursor] == U' ')) return;
  }
  // A character that would take the text past its capacity in cells is dropped.
  if (textCells(text) + static_cast<uint32_t>(characterCells(character)) > static_cast<uint32_t>(maxLength)) return;
  if (character == U' ' && !text.empty() && text.back() == U' ') return;
  text.insert(text.begin() + cursor, character);
  cursor += 1;
  dirty = true;
}

int32_t textLineInput::cursorX() const {
  const std::u32string_view all(text);
  // The min keeps the measured length from going negative when the cursor is left of scrollStart.
  const auto first = static_cast<size_t>(std::min(scrollStart, cursor));
  const int32_t mark = scrollStart > 0 ? 1 : 0;
  // With the input at x 10, the left mark shown and 4 cells before the cursor, the cursor is drawn
  // at 10 + 6 × 5 − 2 = 38.
  return destination.x +
         cellPixels * (mark + static_cast<int32_t>(textCells(all.substr(first, static_cast<size_t>(cursor) - first)))) +
         cursorOffsetX;
}

void textLineInput::setText(const wideText& newText) {
  // The text is cut to the characters that fit into maxLength cells, and the cursor goes after the
  // last of them.
  text = newText.substr(0, charactersFitting(newText, static_cast<uint32_t>(maxLength)));
  cursor = static_cast<int32_t>(text.size());
  dirty = true;
  followCursor();
  refreshOffers();
}

windowName textLineInput::handleInput(const padFrame& pad) {
  onScreenKeyboard* keyboard = kit.keyboard();
  // Without a keyboard only the desktop's Return can produce a code.
  int code = keyboard != nullptr ? keyboard->readKey(pad) : keyNone;
  // The desktop's Return key is Enter here, on either keyboard; not in the frame after the input
  // took the focus, so that the press that switched windows does not go on into this input.
  const bool settling = std::exchange(arriving, false);
  // A key the keyboard gave takes precedence over the Return key in the same frame.
  if (pad.pressed(padButton::enter) && !settling && code == keyNone) code = keyCarriageReturn;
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
      // Select and start leave the input at once, without rescrolling or refreshing offers.
      return onSelect();
    case keyStart:
      return onStart();
    case keyBackspace:
      if (cursor > 0) {
        // The character before the cursor goes with the marks on it.
        const auto before = static_cast<int32_t>(previousCharacter(text, static_cast<size_t>(cursor)));
        text.erase(static_cast<size_t>(before), static_cast<size_t>(cursor - before));
        cursor = before;
      }
      // The input is marked dirty even when the cursor is at the start and nothing was erased.
      dirty = true;
      break;
    case keyLineFeed:
    case keyCarriageReturn: {
      // onEnter may change the text (it may empty it), so the view and the offers are brought up
      // to date afterwards, before the window is returned.
      const windowName next = onEnter();
      followCursor();
      refreshOffers();
      return next;
    }
    case keyNextVariant:
    case keyPreviousVariant:
      replaceWithVariant(code == keyNextVariant);
      break;
    case keyOfferFirst:
    case keyOfferSecond:
    case keyOfferThird:
    case keyOfferFourth:
      // The index is keyOfferFirst minus the code; takeOffer ignores any index at or past the
      // number of offers.
      takeOffer(static_cast<size_t>(keyOfferFirst - code));
      break;
    default:
      // Every other code is taken as a character to insert.
      insertCharacter(static_cast<char32_t>(code));
      break;
  }
  if (code != keyNone) {
    followCursor();
    refreshOffers();
  }
  // Editing keys keep the input as the current window.
  return name;
}

bool textLineInput::needsRedraw() {
  // Cleared on every call, so onlyBlinks reports only on the latest call.
  blinkOnly = false;
  // While hidden, neither the keyboard nor the blink asks for a redraw.
  if (!shown) return dirty;
  // The keyboard is polled every frame: its idle hiding depends on it.
  onScreenKeyboard* keyboard = kit.keyboard();
  const bool keyboardWants = keyboard != nullptr && keyboard->needsRedraw();
  const bool blinks = kit.blinkDue(platform::nowMs());
  // The next wake is set for the coming blink, even when nothing needs drawing now.
  platform::wakeBy(kit.nextBlinkAt());
  blinkOnly = blinks && !keyboardWants && !dirty;
  return keyboardWants || blinks || dirty;
}

SDL_Rect textLineInput::changedArea() {
  // A hidden input that changed asks for the whole screen.
  if (!shown) return dirty ? screenRect : SDL_Rect{0, 0, 0, 0};
  onScreenKeyboard* keyboard = kit.keyboard();
  if (dirty || (keyboard != nullptr && keyboard->needsRedraw())) return screenRect;
  const drawable* cursorImage = kit.cursorImage();
  // Without a cursor image a blink alone changes nothing on screen.
  if (cursorImage == nullptr) return {0, 0, 0, 0};
  return {static_cast<Sint16>(cursorX()), destination.y,
          cursorImage->source.w, cursorImage->source.h};
}

void textLineInput::draw() {
  if (dirty) {
    platform::traceLine("Redrawing TLI");
    // The line is rebuilt from scratch: the surface and the layout are emptied, then the view and
    // the sign are laid out again.
    clearSurface();
    layout.clear();
    // A subclass may have changed the text since (Enter empties it).
    followCursor();
    const wideText shown = shownLine();
    layout.addText(shown, colour);
    const wideText sign = signText();
    if (!sign.empty()) {
      // No-break spaces, which the layout keeps, push the sign to the line's right end (the layout
      // puts a blank after the last word).
      const bool blankAfter = !shown.empty() && shown.back() != U' ';
      // For 30 columns, a 20-cell line ending in a letter and "5 left" (6 cells) use 27 cells, so
      // 3 no-break spaces are put before the sign.
      const auto used = static_cast<int32_t>(textCells(shown) + textCells(sign)) + (blankAfter ? 1 : 0);
      const wideText padding(static_cast<size_t>(std::max(columnsShown - used, 0)), U'\u00A0');
      // The sign is drawn in red once no cells are left, and in blue before that.
      layout.addText(padding + sign, maxLength - static_cast<int32_t>(textCells(text)) <= 0 ? fullColour : signColour);
    }
    if (surface != nullptr) drawTextLayout(layout, surface, true, 0);
  }
  dirty = false;
  // The surface is copied every frame, whether it was redrawn or not.
  drawable::draw();
  // The keyboard and the strip are drawn over the line every frame while the input is shown.
  if (shown && kit.keyboard() != nullptr) kit.keyboard()->draw();
  if (shown && !offered.empty() && strip != nullptr) {
    strip->setOffers(offered, kit.kind());
    strip->draw();
  }
  // The shared phase flips here once it is due, so every shown input blinks in step.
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
  // arriving makes the next handleInput ignore the Return key.
  arriving = true;
  shown = true;
}

// Only the flag changes; with it cleared, the keyboard, the strip and the cursor stop being drawn.
void textLineInput::hide() { shown = false; }
