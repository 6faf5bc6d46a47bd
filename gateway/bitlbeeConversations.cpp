// Conversations: private messages in, typed lines out, the shown conversation, unread marks.
#include <iterator>

#include "gateway/bitlbee.h"
#include "gateway/ircFormatting.h"
#include "text/textConversions.h"
#include "irc/ircClient.h"
#include "platform/trace.h"
#include "ui/textArea.h"
#include "ui/toggleIcon.h"

namespace {

// "/r newname": the one command the chat line handles itself (rename the shown contact).
bool isRenameCommand(const wideText& text) {
  return text.find(U' ') == 2 && text[0] == U'/' && text[1] == U'r';
}

}  // namespace

void bitlbee::privateMsgCallback(const std::string& from, const std::string& text) {
  platform::traceLine("privateMsgCallbackFIRST(" + from + ", " + text + ")");
  wideText nick = fromUtf8(from);
  wideText line = fromUtf8(withoutFormatting(text) + "\n");
  if (!currentNick.empty() && nick == currentNick) {
    conversationArea->addText(nick + U": ", contactNickColour);
    conversationArea->addText(line, black);
    return;
  }
  for (contactRecord& contact : contacts) {
    if (contact.nick != nick) continue;
    contact.conversation.addText(nick + U": ", contactNickColour);
    contact.conversation.addText(line, black);
    if (!contact.unread) updateUnread(+1);
    contact.unread = true;
    redoContactsBox();
    return;
  }
  platform::traceLine("privateMsgCallback(" + from + ", " + text + ")");
}

void bitlbee::sendMessage(const wideText& text) {
  if (text.empty()) return;
  bool sent = false;
  if (isRenameCommand(text)) {
    // The part after "/r" keeps its leading blank, so two blanks separate the names.
    sent = controlCommand("rename " + toNarrow(currentNick) + " " + toNarrow(text.substr(2)));
    // The gateway answers with a NICK line; only a command that did not go out is echoed.
    if (sent) return;
  } else {
    std::string target = currentNick.empty() ? "&bitlbee" : toNarrow(currentNick);
    sent = client && client->sendPrivmsg(target, toNarrow(text));
  }
  if (sent) {
    conversationArea->addText(ownNick + U": ", ownNickColour);
    conversationArea->addText(text + U"\n", black);
  } else {
    // Shown all the same, so the typed text is not lost, but marked as not gone out.
    conversationArea->addText(ownNick + U": ", red);
    conversationArea->addText(text + U" (not sent)\n", red);
  }
}

wideText bitlbee::selectConversation(int32_t index) {
  if (index == -1) {
    conversationArea->setLayout(statusLayout.get());
    currentNick.clear();
    return {};
  }
  if (index < 0 || static_cast<size_t>(index) >= contacts.size()) return {};
  contactRecord& contact = *std::next(contacts.begin(), index);
  if (contact.unread) {
    updateUnread(-1);
    contact.unread = false;
    redoContactsBox();
  }
  conversationArea->setLayout(&contact.conversation);
  currentNick = contact.nick;
  return contact.nick;
}

void bitlbee::openConversation(const wideText& nick) {
  if (nick.empty()) {
    conversationArea->setLayout(statusLayout.get());
  } else {
    for (contactRecord& contact : contacts) {
      if (contact.nick != nick) continue;
      if (contact.unread) {
        updateUnread(-1);
        contact.unread = false;
        redoContactsBox();
      }
      conversationArea->setLayout(&contact.conversation);
      break;
    }
  }
  currentNick = nick;
}

void bitlbee::updateUnread(int32_t delta) {
  unreadTotal += delta;
  if (unreadTotal < 0) platform::traceLine("UPDATE UNREAD BECAME NEGATIVE :(");
  newMessageIcon->setVisible(unreadTotal != 0);
}
