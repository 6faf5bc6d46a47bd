// Conversations: messages in (from contacts and strangers), typed lines out, the shown
// conversation, unread marks.
#include <iterator>

#include "gateway/bitlbee.h"
#include "gateway/contactSweep.h"
#include "gateway/controlMessage.h"
#include "gateway/ircFormatting.h"
#include "text/textConversions.h"
#include "irc/ircClient.h"
#include "irc/ircNick.h"
#include "platform/clock.h"
#include "platform/trace.h"

namespace {

// "/r newname": the one command the chat line handles itself (rename the shown contact).
bool isRenameCommand(const wideText& text) {
  return text.find(U' ') == 2 && text[0] == U'/' && text[1] == U'r';
}

}  // namespace

void bitlbee::privateMsgCallback(const std::string& from, const std::string& text) {
  platform::traceParts({"privateMsgCallbackFIRST(", from, ", ", text, ")"});
  if (!fileMessage(from, text)) platform::traceParts({"privateMsgCallback(", from, ", ", text, ")"});
}

bool bitlbee::fileMessage(const std::string& from, const std::string& text) {
  // Built in buffers kept from message to message: a flood costs no allocation for them.
  wideText& nick = messageScratch.nick;
  nick.clear();
  appendUtf8(nick, from);
  withoutFormatting(text, messageScratch.plain);
  messageScratch.plain.push_back('\n');
  wideText& line = messageScratch.line;
  line.clear();
  appendUtf8(line, messageScratch.plain);
  wideText& nickColumn = messageScratch.nickColumn;
  nickColumn.assign(nick).append(U": ");
  auto contact = findContact(nick);
  bool listChanged = false;
  if (contact == roster.end()) {
    // Someone who is not in the channel wrote: a stranger, listed so that the user can answer.
    if (isGatewayUser(from) || roster.size() >= contactLimit || !isPlausibleNick(from)) return false;
    contact = addContact(nick, from, channelPresence::stranger);
    listChanged = true;
  }
  contact->hasMessages = true;
  addText(contact->conversation, nickColumn, contactNickColour);
  addText(contact->conversation, line, black);
  if (&contact->conversation != shownLayout) {
    if (!contact->unread) {
      updateUnread(+1);
      contact->unread = true;
      listChanged = true;
    } else if (!listChanged) {
      // Most of a flood: the list is told, but its rows are as they were.
      unreadContactWroteAgain();
      return true;
    }
  }
  if (listChanged) redoContactsBox();
  return true;
}

void bitlbee::sendMessage(const wideText& text) { sendMessage(text, shownNick); }

std::optional<std::string> bitlbee::wireTarget(const wideText& typedFor) {
  // Only a line typed while the status text was shown is a command for the control channel.
  if (typedFor.empty()) return std::string("&bitlbee");
  auto contact = findContact(typedFor);
  if (contact != roster.end()) return contact->wireNick;
  // A conversation opened with someone not in the roster, still on screen.
  if (typedFor == shownNick) {
    std::string nick = toUtf8(typedFor);
    if (isPlausibleNick(nick)) return nick;
  }
  return std::nullopt;
}

void bitlbee::sendMessage(const wideText& text, const wideText& typedFor) {
  if (text.empty()) return;
  bool sent = false;
  const std::optional<std::string> target = wireTarget(typedFor);
  if (!target) {
    platform::traceLine("no contact to send to, not sent");
  } else if (isRenameCommand(text)) {
    // The part after "/r" keeps its leading blank, so two blanks separate the names.
    sent = controlCommand("rename " + (typedFor.empty() ? std::string() : *target) + " " + toUtf8(text.substr(2)));
    // The gateway answers with a NICK line; only a command that did not go out is echoed.
    if (sent) return;
  } else {
    sent = client() && client()->sendPrivmsg(*target, toUtf8(text));
  }
  if (auto contact = findContact(shownNick); contact != roster.end()) contact->hasMessages = true;
  if (sent) {
    addToShown(ownNickText + U": ", ownNickColour);
    addToShown(text + U"\n", black);
  } else {
    // Shown all the same, so the typed text is not lost, but marked as not gone out.
    addToShown(ownNickText + U": ", red);
    addToShown(text + U" (not sent)\n", red);
  }
}

wideText bitlbee::selectConversation(int32_t index) {
  if (index == -1) {
    showConversationOf(nullptr);
    return {};
  }
  if (index < 0 || static_cast<size_t>(index) >= roster.size()) return {};
  contactRecord& contact = *std::next(roster.begin(), index);
  showConversationOf(&contact);
  return contact.nick;
}

void bitlbee::openConversation(const wideText& nick) {
  auto contact = findContact(nick);
  if (nick.empty()) {
    showConversationOf(nullptr);
  } else if (contact != roster.end()) {
    showConversationOf(&*contact);
  }
  // A nick not in the roster becomes the target of typed lines; the screen stays as it is.
  shownNick = nick;
}

void bitlbee::showConversationOf(contactRecord* contact) {
  if (contact == nullptr) {
    showLayout(&statusLayout);
    shownNick.clear();
    return;
  }
  if (contact->unread) {
    updateUnread(-1);
    contact->unread = false;
    // A contact that left waits its full delay from now, so it does not vanish as it is read.
    contact->leaveTime = leaveTimeAfterReading(contact->leaveTime, platform::nowMs());
    if (contact->leaveTime != 0) sweepPending = true;
    redoContactsBox();
  }
  showLayout(&contact->conversation);
  shownNick = contact->nick;
}

void bitlbee::showLayout(textLayout* layout) {
  shownLayout = layout;
  if (conversationViewPtr) conversationViewPtr->showConversation(layout);
}

void bitlbee::addToShown(const wideText& text, uint32_t colour) { addText(*shownLayout, text, colour); }

void bitlbee::setConversationView(conversationView* view) {
  conversationViewPtr = view;
  if (conversationViewPtr) {
    conversationViewPtr->showConversation(shownLayout);
    conversationViewPtr->unreadTotalChanged(unreadCount);
  }
}

void bitlbee::updateUnread(int32_t delta) {
  unreadCount += delta;
  if (unreadCount < 0) platform::traceLine("UPDATE UNREAD BECAME NEGATIVE :(");
  if (conversationViewPtr) conversationViewPtr->unreadTotalChanged(unreadCount);
}
