// The chat input (window 1): the one-line editor whose Enter sends to the selected conversation.
#pragma once

#include <cstdint>

#include "text/wideText.h"
#include "ui/textLineInput.h"

class bitlbee;

class chatInput : public textLineInput {
 public:
  // Enter hands the line to gateway.
  chatInput(bitlbee& gateway, windowManager& windows, textInputKit& kit, int32_t columns, int32_t x, int32_t y,
            uint32_t colour);

  // Notes which conversation the line is typed for, then edits it.
  int32_t handleInput(SDL_Joystick* joystick) override;
  // Sends the line (nothing when empty) and empties it.
  int32_t onEnter() override;
  std::string keyHint() const override;

 private:
  bitlbee& gateway;
  // The conversation shown when the line was begun, or the one the user switched to since; not the
  // status text that shows when that contact leaves meanwhile (the line is not a command then).
  wideText typedFor;
};
