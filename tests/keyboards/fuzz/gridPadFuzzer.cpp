// libFuzzer target: a stream of pad states, one per frame, through the grid keyboard's engine.
// One action per press (nothing while any button but R stays held), every character typed is one
// the cell under the stick shows in the case R selects, and a moved stick or shift always redraws.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "keyboards/gridEngine.h"
#include "keyboards/onScreenKeyboard.h"
#include "platform/trace.h"
#include "tests/support/fuzzInvariant.h"

namespace {

constexpr int32_t faceButtons = gridButton::triangle | gridButton::square | gridButton::cross | gridButton::circle;

// Whether ch is on the cell in one of the modes of this shift (0 and 2 unshifted, 1 and 3 shifted).
bool onCell(int ch, const gridPadState& pad, bool shifted) {
  for (int mode = shifted ? 1 : 0; mode < gridModes; mode += 2) {
    for (int button = 0; button < 4; ++button) {
      if (static_cast<unsigned char>(gridCharTable[mode][pad.row][pad.column][button]) == ch) return true;
    }
  }
  return false;
}
}  // namespace

// The engine's frame read is not linked in: the fuzzer hands it pad states itself.
gridPadState readGridPad(const padFrame&) { abort(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::setTraceSink([](std::string_view) {});
  gridEngine engine;
  int32_t previousButtons = 0;
  gridPadState shown{1, 1, 0, 0};
  bool shownShift = false;
  for (size_t at = 0; at + 2 < size; at += 3) {
    const gridPadState pad{data[at] % 3, data[at] / 3 % 3, (data[at + 1] | (data[at + 2] << 8)) & 0xfff,
                           previousButtons};
    const int key = engine.readPad(pad);
    const bool shifted = (pad.buttons & gridButton::r) != 0;
    if ((previousButtons & ~gridButton::r) != 0) check(key == 0);
    if (key != 0) {
      if ((pad.buttons & faceButtons) != 0) {
        check(onCell(key, pad, shifted));
      } else {
        // The keys of the d-pad, select and start, the completion strip's words (R alone, or R
        // with left or right) and the steps through a letter's variants (R with up or down).
        check(key == 1 || key == 2 || key == 3 || key == 4 || key == 8 || key == 10 || key == keyOfferFirst ||
              key == keyOfferSecond || key == keyOfferThird || key == keyNextVariant || key == keyPreviousVariant);
      }
    }
    if (pad.column != shown.column || pad.row != shown.row || shifted != shownShift) check(engine.isDirty());
    if (engine.isDirty()) {
      engine.draw();
      shown = pad;
      shownShift = shifted;
    }
    previousButtons = pad.buttons;
  }
  platform::setTraceSink({});
  return 0;
}
