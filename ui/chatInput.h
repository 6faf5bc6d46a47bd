// The chat input (window 1): the one-line editor whose Enter sends to the conversation it was
// opened for, with a draft kept for each conversation the user leaves half-typed.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "text/wideText.h"
#include "ui/textLineInput.h"

class bitlbee;

class chatInput : public textLineInput {
 public:
  // Enter hands the line to gateway.
  chatInput(bitlbee& gateway, windowManager& windows, textInputKit& kit, int32_t columns, int32_t x, int32_t y,
            uint32_t colour);

  // Opens the line for the conversation shown now, with its draft.
  void show() override;
  // Keeps what is typed as that conversation's draft.
  void hide() override;
  // Sends the line (nothing when empty) and empties it.
  windowName onEnter() override;
  // Says whom the line goes to.
  std::string keyHint() const override;

  // More conversations than one leaves half-typed at once; the oldest draft goes first.
  static constexpr size_t draftLimit = 32;

 private:
  bitlbee& gateway;
  // The contact the line is typed for (0: the gateway's own text, whose lines are commands). It
  // stays so whatever happens to the selection or the contact while the line is open.
  uint32_t typedFor = 0;
  std::string typedForName;
  // Half-typed lines by contact number.
  std::map<uint32_t, wideText> drafts;
};
