// libFuzzer target: a stream of button masks, one per frame, through the chord decoder. Keys come
// only from a press out of nothing or from a mask held unchanged (auto-repeat, which repeats the
// last key no sooner than its delay and rate allow); a change while held or a release never types.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "keyboards/chordDecoder.h"
#include "keyboards/controllerMapping.h"
#include "tests/support/fuzzInvariant.h"

namespace {

// Two input bytes make one frame's mask over the twelve buttons.
constexpr unsigned buttonBits[] = {pspButton::select, pspButton::start, pspButton::up,       pspButton::right,
                                   pspButton::down,   pspButton::left,  pspButton::l,        pspButton::r,
                                   pspButton::triangle, pspButton::circle, pspButton::cross, pspButton::square};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  chordDecoder decoder;
  unsigned previous = 0;
  chordKey lastKey;
  bool anyKey = false;
  int framesSinceKey = 0;
  bool repeatedSincePress = false;
  for (size_t at = 0; at + 1 < size; at += 2) {
    const unsigned bits = data[at] | (data[at + 1] << 8);
    unsigned mask = 0;
    for (size_t b = 0; b < sizeof buttonBits / sizeof buttonBits[0]; ++b) {
      if (bits & (1u << b)) mask |= buttonBits[b];
    }
    chordKey key;
    const bool made = decoder.decodeButtons(key, mask);
    ++framesSinceKey;
    check(key.layer >= 0 && key.layer <= 3 && key.layer == decoder.layer());
    check(key.chord >= 0 && key.chord < 64);
    if (!made) {
      check(key.chord == 0 && key.character == 0 && key.keyCode == 0);
    } else {
      check(mask != 0 && (previous == 0 || mask == previous));
      if (mask == previous) {
        // A repeat: the same key again, after the delay for the first repeat, the rate after that.
        check(anyKey && key.chord == lastKey.chord && key.keyCode == lastKey.keyCode &&
              key.character == lastKey.character);
        check(framesSinceKey > (repeatedSincePress ? repeatRate : repeatDelay + repeatRate));
        repeatedSincePress = true;
      } else {
        repeatedSincePress = false;
      }
      lastKey = key;
      anyKey = true;
      framesSinceKey = 0;
    }
    previous = mask;
  }
  return 0;
}
