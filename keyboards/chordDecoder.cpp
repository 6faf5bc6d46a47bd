// The chord decoder's state machine over the constant chord tables.
#include "keyboards/chordDecoder.h"

#include "keyboards/chordTables.h"
#include "keyboards/controllerMapping.h"
#include "keyboards/letterVariants.h"

namespace {

// Group order of chordTables.h: the first press opens the group, the second picks the member.
constexpr unsigned groupButtons[groupCount] = {pspButton::left,   pspButton::up,       pspButton::right,
                                               pspButton::square, pspButton::triangle, pspButton::circle};

struct singleButtonChord {
  unsigned button;
  int chord;
};
constexpr singleButtonChord singleButtonChords[] = {
    {pspButton::down, 1}, {pspButton::cross, 2}, {pspButton::start, 39},
    {pspButton::select, 40}, {pspButton::l, 41}, {pspButton::r, 42},
};

int groupOf(unsigned mask) {
  for (int group = 0; group < groupCount; ++group) {
    if (mask == groupButtons[group]) return group;
  }
  return -1;
}

// The character of a key: the modifier's two low bits pick the slot (plain, Ctrl, Shift, both),
// each 4 above them is one step through the character's variants (an accent tap); a tap of down
// or cross that toggled no layer makes the key type nothing.
int32_t characterOf(int32_t keyCode, int modifier) {
  if (keyCode < 0 || keyCode >= virtualKeyCount || modifier < 0 || modifier >= deadModifier) return 0;
  const int32_t plain = asciiTable[keyCode][modifier % modifierSlots];
  if (plain <= 0) return plain;
  return static_cast<int32_t>(letterVariants::stepped(static_cast<char32_t>(plain), static_cast<size_t>(modifier / modifierSlots)));
}

}  // namespace

int chordIndexOf(unsigned first, unsigned second) {
  for (const singleButtonChord& single : singleButtonChords) {
    if (first == single.button) return single.chord;
  }
  const int group = groupOf(first);
  if (group < 0) return 0;
  if (second == pspButton::down || second == pspButton::cross) return toggleChord(group);
  const int member = groupOf(second);
  return member < 0 ? 0 : groupChord(group, member);
}

int modifierAfter(unsigned oldMask, unsigned newMask, int modifier) {
  // The ceiling only keeps endless taps from overflowing.
  constexpr int modifierCeiling = 1 << 16;
  if ((newMask & ~oldMask) == 0 || newMask == 0 || modifier >= modifierCeiling) return modifier;
  switch (oldMask ^ newMask) {
    case pspButton::left:
    case pspButton::square:
      return modifier + 1;
    case pspButton::up:
    case pspButton::triangle:
      return modifier + 2;
    case pspButton::right:
    case pspButton::circle:
      return modifier + 4;
    case pspButton::down:
    case pspButton::cross:
      return modifier + deadModifier;
    default:
      return modifier;
  }
}

chordKey chordDecoder::lookUp(int chord) const {
  chordKey key;
  key.chord = chord;
  key.keyCode = chordTable[chord][activeLayer];
  key.character = characterOf(key.keyCode, modifier);
  return key;
}

bool chordDecoder::toggleLayer(unsigned first, unsigned second) {
  int target = 0;
  switch (chordIndexOf(first, second)) {
    case 63: target = 1; break;
    case 62: target = 2; break;
    case 61: target = 3; break;
    default: return false;
  }
  activeLayer = activeLayer == target ? 0 : target;
  return true;
}

bool chordDecoder::decodeButtons(chordKey& out, unsigned buttons) {
  if (buttons == 0) {
    released = true;
    countdown = repeatDelay;
    heldCount = 0;
  }
  bool made = false;
  chordKey key;
  if (buttons == previousButtons) {
    if (!released) {
      heldCount += 1;
      if (countdown + repeatRate < heldCount) {
        activeLayer = last.layer;
        modifier = last.modifier;
        key = last;
        countdown = 0;
        heldCount = 0;
        made = true;
      }
    }
  } else if (buttons == 0) {
    countdown = repeatDelay;
  } else if (previousButtons != 0) {
    // Something was held and the mask changed: a modifier or a layer toggle, never a key.
    modifier = modifierAfter(previousButtons, buttons, modifier);
    if (modifier != 0 && toggleLayer(previousButtons, buttons & (buttons ^ previousButtons))) {
      modifier = 0;
      pending = 0;
    }
  } else if (pending != 0) {
    key = lookUp(chordIndexOf(pending, buttons));
    made = true;
  } else if (const int chord = chordIndexOf(buttons, 0); chord != 0) {
    key = lookUp(chord);
    made = true;
  } else {
    pending = buttons;
  }

  out = made ? key : chordKey{};
  out.modifier = modifier;
  out.layer = activeLayer;
  previousButtons = buttons;
  if (!made) return false;
  last = out;
  released = false;
  pending = 0;
  modifier = 0;
  return true;
}
