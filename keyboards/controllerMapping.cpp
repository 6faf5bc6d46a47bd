// Conversions from the joystick state to the keyboards' records, as constant tables.
#include "keyboards/controllerMapping.h"

#include <iterator>

#include "platform/controller.h"

namespace {

struct padBit {
  padButton button;
  uint32_t bit;
};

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

template <size_t n>
uint32_t readMask(SDL_Joystick* joystick, const padBit (&table)[n]) {
  uint32_t mask = 0;
  for (const padBit& entry : table) {
    if (platform::controllerButton(joystick, entry.button) != 0) mask |= entry.bit;
  }
  return mask;
}

}  // namespace

int32_t stickZone(int16_t value) {
  if (value < -21845) return 0;
  if (value < 21846) return 1;
  return 2;
}

uint8_t stickByte(int16_t value) {
  // C++ integer division truncates toward zero: -255 / 256 is 0, so -255..255 all give 128.
  return static_cast<uint8_t>(value / 256 + 128);
}

gridPadState readGridPad(SDL_Joystick* joystick) {
  gridPadState state;
  state.buttons = static_cast<int32_t>(readMask(joystick, gridBits));
  state.column = stickZone(platform::controllerAxis(joystick, stickAxisX));
  state.row = stickZone(platform::controllerAxis(joystick, stickAxisY));
  return state;
}

pspPadRecord readPspPad(SDL_Joystick* joystick) {
  platform::controllerRefresh();
  pspPadRecord record{};  // time stamp and reserved bytes are not filled: zero rather than stack leftovers
  record.buttons = readMask(joystick, pspBits);
  record.stickX = stickByte(platform::controllerAxis(joystick, stickAxisX));
  record.stickY = stickByte(platform::controllerAxis(joystick, stickAxisY));
  return record;
}
