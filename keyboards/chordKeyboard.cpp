// The chord keyboard: select, L and R as keys of their own, the chord chart, and the decoder behind them.
#include "keyboards/chordKeyboard.h"

#include "graphics/imageFile.h"
#include "graphics/surfaceBlit.h"
#include "graphics/renderList.h"
#include "keyboards/controllerMapping.h"
#include "platform/trace.h"

namespace {

// Select, L and R never reach the decoder: they are the keyboard's own keys.
constexpr unsigned ownButtons = pspButton::select | pspButton::l | pspButton::r;
constexpr Sint16 badgeX = 430, badgeY = 18;

void blitToScreen(SDL_Surface* image, Sint16 x, Sint16 y) {
  if (image == nullptr || screenSurface == nullptr) return;
  SDL_Rect source{0, 0, static_cast<Uint16>(image->w), static_cast<Uint16>(image->h)};
  SDL_Rect destination{x, y, 0, 0};
  blitSurface(image, &source, screenSurface, &destination);
}

// Select, L and R: one of them acts when it goes down with none of them held before.
constexpr padButtons ownKeys{padButton::select, padButton::l, padButton::r};

// Printable characters (accented ones too) may be a password: the trace says a key was made but not which.
void traceKey(int character) {
  if (character >= 32) {
    platform::traceLine("pressed: * 13,10");
  } else {
    platform::traceFormat("pressed: %i %i,%i", character, 13, 10);
  }
}

}  // namespace

void chordKeyboard::load(chartImage& image) {
  image.surface = loadImage(image.path);
  if (image.surface == nullptr) platform::traceFormat("Unable to load image %s: %s", image.path, SDL_GetError());
}

chordKeyboard::chordKeyboard() {
  for (chartImage* image : {&chart, &lettersBadge, &numbersBadge}) load(*image);
  chartLoads = chart.surface != nullptr;
  if (chartLoads) SDL_FreeSurface(chart.surface);
  chart.surface = nullptr;
}

chordKeyboard::~chordKeyboard() {
  for (chartImage* image : {&chart, &lettersBadge, &numbersBadge}) {
    if (image->surface != nullptr) SDL_FreeSurface(image->surface);
  }
}

int chordKeyboard::readKey(const padFrame& pad) {
  if (suppressCross) {
    if (pad.held(padButton::cross)) return keyNone;
    suppressCross = false;
  }
  if (pad.pressedFromRest(ownKeys)) {
    if (pad.held(padButton::select)) return keySelect;
    if (pad.held(padButton::l)) return keyStart;
    redrawPending = true;
    chartVisible = !chartVisible;
    return keyNone;
  }
  // While one of them is held the decoder sees nothing.
  if (pad.anyHeld(ownKeys)) return keyNone;
  const pspPadRecord record = readPspPad(pad);
  chordKey key;
  const int flicked = flick.read(record.stickX, record.stickY);
  if (!decoder.decodeButtons(key, record.buttons & ~ownButtons)) return flicked;
  traceKey(key.character);
  return key.character;
}

void chordKeyboard::setPosition(const int&, const int&) {}

bool chordKeyboard::needsRedraw() {
  if (decoder.layer() != lastDrawnLayer) redrawPending = true;
  return redrawPending;
}

void chordKeyboard::draw() {
  redrawPending = false;
  if (!chartVisible) return;
  // A chart gone since the start is reported here, once.
  if (chartLoads && chart.surface == nullptr) {
    load(chart);
    chartLoads = chart.surface != nullptr;
  }
  blitToScreen(chart.surface, 0, 0);
  lastDrawnLayer = decoder.layer();
  if (lastDrawnLayer == 0) blitToScreen(lettersBadge.surface, badgeX, badgeY);
  if (lastDrawnLayer == 1) blitToScreen(numbersBadge.surface, badgeX, badgeY);
}

void chordKeyboard::activate() { suppressCross = true; }
