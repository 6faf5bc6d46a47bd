// The chord keyboard: latches for select, L and R, the chord chart, and the decoder behind them.
#include "keyboards/chordKeyboard.h"

#include <SDL_image.h>

#include "graphics/renderList.h"
#include "keyboards/chordDecoder.h"
#include "keyboards/controllerMapping.h"
#include "platform/controller.h"
#include "platform/trace.h"

namespace {

// Select, L and R never reach the decoder: they are the keyboard's own keys.
constexpr unsigned ownButtons = pspButton::select | pspButton::l | pspButton::r;
constexpr Sint16 badgeX = 430, badgeY = 158;

struct chartImage {
  const char* path;
  SDL_Surface* surface = nullptr;
};

struct moduleState {
  bool suppressCross = true;
  bool specialLatch = true;
  bool chartVisible = false;
  int lastDrawnLayer = 0;
  bool imagesTried = false;
  chartImage chart{"./pics/keyboard.png"};
  chartImage lettersBadge{"./pics/letters.png"};
  chartImage numbersBadge{"./pics/numbers.png"};
};
moduleState state;

void blitToScreen(const chartImage& image, Sint16 x, Sint16 y) {
  if (image.surface == nullptr || screenSurface == nullptr) return;
  SDL_Rect source{0, 0, static_cast<Uint16>(image.surface->w), static_cast<Uint16>(image.surface->h)};
  SDL_Rect destination{x, y, 0, 0};
  SDL_BlitSurface(image.surface, &source, screenSurface, &destination);
}

bool held(SDL_Joystick* joystick, padButton button) { return platform::controllerButton(joystick, button) != 0; }

// Printable characters may be a password: the trace says a key was made but not which.
void traceKey(int character) {
  if (character >= 32 && character <= 126) {
    platform::traceLine("pressed: * 13,10");
  } else {
    platform::traceFormat("pressed: %i %i,%i", character, 13, 10);
  }
}

}  // namespace

chordKeyboard::chordKeyboard() {
  // Loaded once per process and kept; a missing image is only left out of the drawing.
  if (state.imagesTried) return;
  state.imagesTried = true;
  for (chartImage* image : {&state.chart, &state.lettersBadge, &state.numbersBadge}) {
    image->surface = IMG_Load(image->path);
    if (image->surface == nullptr) platform::traceFormat("Unable to load image %s: %s", image->path, SDL_GetError());
  }
}

int chordKeyboard::readKey(SDL_Joystick* joystick) {
  if (state.suppressCross) {
    if (held(joystick, padButton::cross)) return keyNone;
    state.suppressCross = false;
  }
  if (!state.specialLatch) {
    if (held(joystick, padButton::select)) {
      state.specialLatch = true;
      return keySelect;
    }
    if (held(joystick, padButton::l)) {
      state.specialLatch = true;
      return keyStart;
    }
    if (held(joystick, padButton::r)) {
      state.specialLatch = true;
      redrawPending = true;
      state.chartVisible = !state.chartVisible;
      return keyNone;
    }
  }
  if (held(joystick, padButton::select) || held(joystick, padButton::l) || held(joystick, padButton::r)) {
    state.specialLatch = true;
    return keyNone;
  }
  state.specialLatch = false;
  const pspPadRecord pad = readPspPad(joystick);
  chordKey key;
  if (!decodeButtons(key, pad.buttons & ~ownButtons)) return keyNone;
  traceKey(key.character);
  return key.character;
}

void chordKeyboard::setPosition(const int&, const int&) {}

bool chordKeyboard::needsRedraw() {
  if (currentLayer() != state.lastDrawnLayer) redrawPending = true;
  return redrawPending;
}

void chordKeyboard::draw() {
  redrawPending = false;
  if (!state.chartVisible) return;
  blitToScreen(state.chart, 0, 0);
  state.lastDrawnLayer = currentLayer();
  if (state.lastDrawnLayer == 0) blitToScreen(state.lettersBadge, badgeX, badgeY);
  if (state.lastDrawnLayer == 1) blitToScreen(state.numbersBadge, badgeX, badgeY);
}

void chordKeyboard::activate() { state.suppressCross = true; }

bool chordKeyboard::chartShown() { return state.chartVisible; }

void chordKeyboard::resetForTests() {
  for (chartImage* image : {&state.chart, &state.lettersBadge, &state.numbersBadge}) {
    if (image->surface != nullptr) SDL_FreeSurface(image->surface);
  }
  state = moduleState{};
}
