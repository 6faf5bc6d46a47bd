// The chat input: Enter hands the typed line to the gateway object and starts a new line.
#include "ui/chatInput.h"

#include "gateway/bitlbee.h"
#include "text/messageSplit.h"
#include "text/textConversions.h"

namespace {

// An IRC line is at most 512 bytes with its CRLF. Ours is "PRIVMSG <nick> :<text>", and the
// gateway relays the text with its own prefix (":nick!user@host PRIVMSG <target> :"), so a nick of
// 32 bytes and a prefix of 64 leave about 400 bytes for the text on either side.
constexpr size_t messageTextBytes = 400;
// What the line takes in all (in cells): a few messages' worth, sent one after another.
constexpr int32_t chatLineCells = 1200;

}  // namespace

chatInput::chatInput(bitlbee& gateway, windowManager& windows, textInputKit& kit, int32_t columns, int32_t x,
                     int32_t y, uint32_t colour)
    : textLineInput(windows, kit), gateway(gateway) {
  initInput(columns, x, y, colour);
  setCapacity(chatLineCells);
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
  // A line longer than one message goes as several, cut between words.
  if (toUtf8(text).size() <= messageTextBytes) {
    gateway.sendMessage(text, typedFor);
  } else {
    for (const wideText& piece : splitMessage(text, messageTextBytes)) gateway.sendMessage(piece, typedFor);
  }
  text.clear();
  cursor = 0;
  dirty = true;
  return index;
}
