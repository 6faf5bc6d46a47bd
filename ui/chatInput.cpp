// The chat input: Enter hands the typed line to the gateway object and starts a new line.
#include "ui/chatInput.h"

#include "gateway/bitlbee.h"

chatInput::chatInput(bitlbee& gateway, windowManager& windows, textInputKit& kit, int32_t columns, int32_t x,
                     int32_t y, uint32_t colour)
    : textLineInput(windows, kit), gateway(gateway) {
  initInput(columns, x, y, colour);
}

int32_t chatInput::handleInput(SDL_Joystick* joystick) {
  if (text.empty() || !gateway.currentNick().empty()) typedFor = gateway.currentNick();
  return textLineInput::handleInput(joystick);
}

std::string chatInput::keyHint() const {
  std::string hint = std::string(kit.enterKeyName()) + "/Return: send · " + kit.contactsKeyName() + ": contacts · SELECT: menu";
  if (kit.kind() == keyboardKind::chord) hint += " · R: chart";
  return hint;
}

int32_t chatInput::onEnter() {
  // Only lines to a contact teach words: a line to the gateway may hold a password.
  if (!text.empty() && !typedFor.empty()) kit.learnLine(text);
  gateway.sendMessage(text, typedFor);
  text.clear();
  cursor = 0;
  dirty = true;
  return index;
}
