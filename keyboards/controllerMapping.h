// The two records the keyboards decode from a frame of the controller: gridPadState (grid
// keyboard) and pspPadRecord (chord keyboard).
#pragma once

#include <cstdint>

#include "platform/padFrame.h"

// Bits of gridPadState::buttons.
namespace gridButton {
constexpr int32_t up = 0x1, right = 0x2, down = 0x4, left = 0x8;
constexpr int32_t l = 0x10, r = 0x20;
constexpr int32_t triangle = 0x40, circle = 0x80, cross = 0x100, square = 0x200;
constexpr int32_t select = 0x400, start = 0x800;
}  // namespace gridButton

struct gridPadState {
  int32_t column;         // 0 left, 1 centre, 2 right
  int32_t row;            // 0 up, 1 centre, 2 down
  int32_t buttons;        // gridButton bits held
  int32_t buttonsBefore;  // gridButton bits held the frame before
};

// Bits of pspPadRecord::buttons: the values of the console's controller library.
namespace pspButton {
constexpr uint32_t select = 0x1, start = 0x8;
constexpr uint32_t up = 0x10, right = 0x20, down = 0x40, left = 0x80;
constexpr uint32_t l = 0x100, r = 0x200;
constexpr uint32_t triangle = 0x1000, circle = 0x2000, cross = 0x4000, square = 0x8000;
}  // namespace pspButton

// The layout of the console controller library's sample record.
struct pspPadRecord {
  uint32_t timeStamp;  // not filled
  uint32_t buttons;    // pspButton bits
  uint8_t stickX;      // 0 left, 128 centre, 255 right
  uint8_t stickY;      // 0 up, 128 centre, 255 down
  uint8_t reserved[6];  // not filled
};
static_assert(sizeof(pspPadRecord) == 16);

// Stick zone of one axis: 0 below -21845, 1 up to 21845, 2 from 21846.
int32_t stickZone(int16_t value);
// Stick byte of one axis: value / 256 truncated toward zero, plus 128.
uint8_t stickByte(int16_t value);

gridPadState readGridPad(const padFrame& pad);
// The time stamp and reserved bytes are not filled (zero).
pspPadRecord readPspPad(const padFrame& pad);
