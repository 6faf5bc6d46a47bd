// The chat input: bound to one conversation while open; Enter hands the typed line to the gateway
// object for that conversation and starts a new line.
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
// The hint shows the name, cut so that the keys stay on the line.
constexpr size_t hintNameCells = 16;

}  // namespace

chatInput::chatInput(bitlbee& gateway, windowManager& windows, textInputKit& kit, int32_t columns, int32_t x,
                     int32_t y, uint32_t colour)
    : textLineInput(windows, kit), gateway(gateway) {
  initInput(columns, x, y, colour);
  setCapacity(chatLineCells);
}

void chatInput::show() {
  typedFor = gateway.currentContactId();
  const contactRecord* contact = gateway.contactById(typedFor);
  if (contact == nullptr) typedFor = 0;
  typedForName = contact == nullptr ? std::string() : toUtf8(contact->shownName.substr(0, hintNameCells));
  gateway.holdContact(typedFor);
  // The line left here belongs to the conversation it was typed for (hide keeps it there).
  if (auto kept = drafts.find(typedFor); kept != drafts.end()) {
    setText(kept->second);
    drafts.erase(kept);
  }
  textLineInput::show();
}

void chatInput::hide() {
  if (!text.empty()) {
    if (drafts.size() >= draftLimit) drafts.erase(drafts.begin());
    drafts[typedFor] = text;
    text.clear();
    cursor = 0;
    dirty = true;
  }
  gateway.holdContact(0);
  textLineInput::hide();
}

std::string chatInput::keyHint() const {
  const std::string to = typedFor == 0 ? "To the gateway" : "To " + typedForName;
  std::string hint = to + " · " + kit.enterKeyName() + "/Return: send · " + kit.contactsKeyName() + ": contacts · SELECT: menu";
  if (kit.kind() == keyboardKind::chord) hint += " · R: chart";
  return hint;
}

windowName chatInput::onEnter() {
  // Only lines to a contact teach words: a line to the gateway may hold a password.
  if (!text.empty() && typedFor != 0) kit.learnLine(text);
  // A line longer than one message goes as several, cut between words.
  if (toUtf8(text).size() <= messageTextBytes) {
    gateway.sendMessage(text, typedFor);
  } else {
    for (const wideText& piece : splitMessage(text, messageTextBytes)) gateway.sendMessage(piece, typedFor);
  }
  text.clear();
  cursor = 0;
  dirty = true;
  return name;
}
