// The chat input (window 1): the one-line editor whose Enter sends to the selected conversation.
#pragma once

#include <cstdint>

#include "ui/textLineInput.h"

class bitlbee;

class chatInput : public textLineInput {
 public:
  // Enter hands the line to gateway.
  chatInput(bitlbee& gateway, windowManager& windows, textInputKit& kit, int32_t columns, int32_t x, int32_t y,
            uint32_t colour);

  // Sends the line (nothing when empty) and empties it.
  int32_t onEnter() override;

 private:
  bitlbee& gateway;
};
