// The chord keyboard: latches for select, L and R, the chord chart, and the decoder behind them.
#include "keyboards/chordKeyboard.h"

#include "graphics/imageFile.h"
#include "graphics/surfaceBlit.h"
#include "graphics/renderList.h"
#include "keyboards/controllerMapping.h"
#include "platform/controller.h"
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

bool held(SDL_Joystick* joystick, padButton button) { return platform::controllerButton(joystick, button) != 0; }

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

int chordKeyboard::readKey(SDL_Joystick* joystick) {
  if (suppressCross) {
    if (held(joystick, padButton::cross)) return keyNone;
    suppressCross = false;
  }
  if (!specialLatch) {
    if (held(joystick, padButton::select)) {
      specialLatch = true;
      return keySelect;
    }
    if (held(joystick, padButton::l)) {
      specialLatch = true;
      return keyStart;
    }
    if (held(joystick, padButton::r)) {
      specialLatch = true;
      redrawPending = true;
      chartVisible = !chartVisible;
      return keyNone;
    }
  }
  if (held(joystick, padButton::select) || held(joystick, padButton::l) || held(joystick, padButton::r)) {
    specialLatch = true;
    return keyNone;
  }
  specialLatch = false;
  const pspPadRecord pad = readPspPad(joystick);
  chordKey key;
  const int flicked = flick.read(pad.stickX, pad.stickY);
  if (!decoder.decodeButtons(key, pad.buttons & ~ownButtons)) return flicked;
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
