// A flick of the stick, for the chord keyboard's completion strip: pushed from its centre past
// half its travel it counts once, and counts again only after it came back near the centre.
#pragma once

#include <cstdint>

class stickFlick {
 public:
  // The stick bytes of this frame (128 is the centre): keyOfferFirst when flicked right,
  // keyOfferSecond up, keyOfferThird left, keyOfferFourth down; keyNone otherwise.
  int read(uint8_t x, uint8_t y);

 private:
  bool out = false;
};
