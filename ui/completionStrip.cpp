// The completion strip: the keys' names in blue, the words in black, on a pale row.
#include "ui/completionStrip.h"

#include <iterator>

#include "graphics/renderList.h"
#include "graphics/textDrawing.h"
#include "graphics/textSurface.h"

namespace {

constexpr int cellWidth = 6;
constexpr uint32_t keyColour = 0x2050C0FF;
constexpr uint32_t wordColour = 0x000000FF;
constexpr Uint8 rowRed = 0xE8, rowGreen = 0xF0, rowBlue = 0xFF;

// The keys that take the first, second, third (and fourth) word: R tapped, R with left or right on
// the grid keyboard; the stick flicked right, up, left or down on the chord keyboard.
const char32_t* const gridKeys[] = {U"R ", U"R+\u2190 ", U"R+\u2192 "};
const char32_t* const chordKeys[] = {U"\u2192 ", U"\u2191 ", U"\u2190 ", U"\u2193 "};

}  // namespace

completionStrip::completionStrip(int columns, int x, int y) : layout(static_cast<uint32_t>(columns), 1) {
  surface = createTextSurface(columns * cellWidth, rowHeight, "completion strip");
  source = {0, 0, static_cast<Uint16>(columns * cellWidth), rowHeight};
  destination = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
}

void completionStrip::setOffers(const std::vector<std::string>& offers, keyboardKind kind) {
  if (offers == shownOffers && kind == shownKind) return;
  shownOffers = offers;
  shownKind = kind;
  layout.clear();
  const char32_t* const* keys = kind == keyboardKind::chord ? chordKeys : gridKeys;
  const size_t keyCount = kind == keyboardKind::chord ? std::size(chordKeys) : std::size(gridKeys);
  for (size_t i = 0; i < shownOffers.size() && i < keyCount; ++i) {
    // Words are ASCII; two cells apart.
    layout.addText(keys[i], keyColour);
    layout.addText(wideText(shownOffers[i].begin(), shownOffers[i].end()) + U"  ", wordColour);
  }
  clearTextSurface(surface);
  if (surface != nullptr) drawTextLayout(layout, surface, true, 0);
}

SDL_Rect completionStrip::area() const { return {destination.x, destination.y, source.w, source.h}; }

void completionStrip::draw() {
  if (shownOffers.empty() || screenSurface == nullptr) return;
  SDL_Rect row = area();
  SDL_FillRect(screenSurface, &row, SDL_MapRGB(screenSurface->format, rowRed, rowGreen, rowBlue));
  drawable::draw();
}
