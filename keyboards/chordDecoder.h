// Turns the button mask sampled once per frame into keys made by two-press chords,
// with one-shot modifiers, layer toggles and auto-repeat.
#pragma once

#include <cstdint>

// What a call of decodeButtons made; all zero when no key was made except modifier and layer.
struct chordKey {
  int32_t chord = 0;      // chord index 0..63
  int32_t character = 0;  // 0 for none
  int32_t keyCode = 0;    // virtual-key code, 0 for none
  int32_t modifier = 0;   // modifier value used for the lookup
  int32_t layer = 0;      // layer used for the lookup
};

// Frames a key must be held before it repeats, and the frames between repeats (plus one).
constexpr int repeatDelay = 16;
constexpr int repeatRate = 2;

// Taps while a first press is held add to the modifier: left or square 1 (Ctrl), up or triangle 2
// (Shift), right or circle 4 (one step through the letter's accented variants), down or cross
// deadModifier (the key then types nothing, unless the tap toggled a layer).
constexpr int accentStep = 4;
constexpr int deadModifier = 1 << 12;

// The chord index of a first and a second press, 0 when they make no chord.
int chordIndexOf(unsigned first, unsigned second);
// The modifier after the mask changed from oldMask to newMask while something was held.
int modifierAfter(unsigned oldMask, unsigned newMask, int modifier);

class chordDecoder {
 public:
  // Feed the mask held now (pspButton bits of keyboards/controllerMapping.h), once per frame;
  // fills out and returns true when this call made a key.
  bool decodeButtons(chordKey& out, unsigned buttons);
  // The active layer 0..3.
  int layer() const { return activeLayer; }

 private:
  chordKey lookUp(int chord) const;
  // Toggles a layer when first and second make a toggle chord; returns whether they did.
  bool toggleLayer(unsigned first, unsigned second);

  unsigned previousButtons = 0;
  unsigned pending = 0;
  int activeLayer = 0;
  int modifier = 0;
  // Nothing is held before the first frame, so there is no key to repeat yet.
  bool released = true;
  int heldCount = 0;
  int countdown = repeatDelay;
  chordKey last;
};
