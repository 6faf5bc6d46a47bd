// Conversions from a frame of the controller to the keyboards' records, as constant tables.
#include "keyboards/controllerMapping.h"

#include <iterator>

namespace {

// Pairs a padFrame button with its bit in one record's mask; each table lists the buttons that
// record reads, and no others.
struct padBit {
  padButton button;
  uint32_t bit;
};

// maskOf ORs the bit of each held button, so up and cross held give 0x1 | 0x100 = 0x101.
constexpr padBit gridBits[] = {
    {padButton::up, gridButton::up},       {padButton::right, gridButton::right},
    {padButton::down, gridButton::down},   {padButton::left, gridButton::left},
    {padButton::l, gridButton::l},         {padButton::r, gridButton::r},
    {padButton::triangle, gridButton::triangle}, {padButton::circle, gridButton::circle},
    {padButton::cross, gridButton::cross}, {padButton::square, gridButton::square},
    {padButton::select, gridButton::select}, {padButton::start, gridButton::start},
};

// Home and hold are not read.
constexpr padBit pspBits[] = {
    {padButton::triangle, pspButton::triangle}, {padButton::circle, pspButton::circle},
    {padButton::cross, pspButton::cross},       {padButton::square, pspButton::square},
    {padButton::down, pspButton::down},         {padButton::left, pspButton::left},
    {padButton::up, pspButton::up},             {padButton::right, pspButton::right},
    {padButton::l, pspButton::l},               {padButton::r, pspButton::r},
    {padButton::start, pspButton::start},       {padButton::select, pspButton::select},
};

// Calls held (padFrame::held or padFrame::heldBefore) through the member pointer for each entry,
// so one table yields both this frame's and the previous frame's mask.
template <size_t n>
uint32_t maskOf(const padBit (&table)[n], bool (padFrame::*held)(padButton) const, const padFrame& pad) {
  uint32_t mask = 0;
  for (const padBit& entry : table) {
    if ((pad.*held)(entry.button)) mask |= entry.bit;
  }
  return mask;
}

}  // namespace

// Cuts the int16 range into near thirds: -32768..-21846 gives 0, -21845..21845 gives 1,
// 21846..32767 gives 2.
int32_t stickZone(int16_t value) {
  if (value < -21845) return 0;
  if (value < 21846) return 1;
  return 2;
}

uint8_t stickByte(int16_t value) {
  // C++ integer division truncates toward zero: -255 / 256 is 0, so -255..255 all give 128.
  return static_cast<uint8_t>(value / 256 + 128);
}

// Both masks come from the same table, so readPad can compare buttons and buttonsBefore bit for
// bit to find new presses.
gridPadState readGridPad(const padFrame& pad) {
  gridPadState state;
  state.buttons = static_cast<int32_t>(maskOf(gridBits, &padFrame::held, pad));
  state.buttonsBefore = static_cast<int32_t>(maskOf(gridBits, &padFrame::heldBefore, pad));
  state.column = stickZone(pad.stickX());
  state.row = stickZone(pad.stickY());
  return state;
}

pspPadRecord readPspPad(const padFrame& pad) {
  pspPadRecord record{};  // time stamp and reserved bytes are not filled: zero rather than stack leftovers
  record.buttons = maskOf(pspBits, &padFrame::held, pad);
  // The extremes map to the record's range: 32767 / 256 is 127, giving 255; -32768 / 256 is -128,
  // giving 0.
  record.stickX = stickByte(pad.stickX());
  record.stickY = stickByte(pad.stickY());
  return record;
}
