// The stick flick: a push past the outer mark, counted once until the stick is back inside the inner one.
#include "keyboards/stickFlick.h"

#include <cstdlib>

#include "keyboards/onScreenKeyboard.h"

namespace {
constexpr int outerMark = 64;  // half the travel from the centre
constexpr int innerMark = 32;
}  // namespace

int stickFlick::read(uint8_t x, uint8_t y) {
  const int dx = x - 128, dy = y - 128;
  if (out) {
    if (std::abs(dx) < innerMark && std::abs(dy) < innerMark) out = false;
    return keyNone;
  }
  if (std::abs(dx) <= outerMark && std::abs(dy) <= outerMark) return keyNone;
  out = true;
  if (std::abs(dy) >= std::abs(dx)) return dy < 0 ? keyOfferSecond : keyOfferFourth;
  return dx > 0 ? keyOfferFirst : keyOfferThird;
}
