// Conversations: messages in (from contacts and strangers), typed lines out, the shown
// conversation, unread marks.
#include <iterator>

#include "gateway/bitlbee.h"
#include "gateway/contactName.h"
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
  if (!fileMessage(from, senderAddress, text)) platform::traceParts({"privateMsgCallback(", from, ", ", text, ")"});
}

void bitlbee::privateMessage(const std::string& from, const std::string& address, const std::string& text) {
  senderAddress = checkedAddress(address);
  privateMsgCallback(from, text);
  senderAddress.clear();
}

void bitlbee::channelMessage(const std::string& from, const std::string& address, const std::string& text) {
  senderAddress = checkedAddress(address);
  channelMsgCallback(from, text);
  senderAddress.clear();
}

bool bitlbee::fileMessage(const std::string& from, const std::string& address, const std::string& text) {
  // Built in buffers kept from message to message: a flood costs no allocation for them.
  wideText& nick = messageScratch.nick;
  nick.clear();
  appendUtf8(nick, from);
  withoutFormatting(text, messageScratch.plain);
  messageScratch.plain.push_back('\n');
  wideText& line = messageScratch.line;
  line.clear();
  appendUtf8(line, messageScratch.plain);
  auto contact = findContact(nick);
  if (contact != roster.end() && !address.empty() && contact->address != address) {
    // Someone other than the contact known by this nick: the record that stands for the sender.
    contact = personFor(nick, from, address);
  } else if (contact == roster.end() && !address.empty()) {
    contact = personFor(nick, from, address);
  }
  bool listChanged = false;
  if (contact == roster.end()) {
    // Someone who is not in the channel wrote: a stranger, listed so that the user can answer.
    if (!mayBeContact(from)) return false;
    contact = addStranger(nick, from, address);
    if (contact == roster.end()) {
      // Every stranger's place holds unread lines: the message is shown in the gateway's text.
      showStatusText(nick + U": ", contactNickColour);
      showStatusText(line, black);
      return true;
    }
    listChanged = true;
  }
  wideText& nickColumn = messageScratch.nickColumn;
  nickColumn.assign(contact->nick).append(U": ");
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

void bitlbee::sendMessage(const wideText& text) { sendMessage(text, shownId); }

const contactRecord* bitlbee::contactById(uint32_t id) {
  auto contact = contactsByNick.findId(id, roster.end());
  return contact == roster.end() ? nullptr : &*contact;
}

bool bitlbee::reachable(const contactRecord& contact) {
  if (!client() || session.state() != loginState::loggedIn || contact.wireNick.empty()) return false;
  // A contact that left cannot be written to until it joins again; a stranger can.
  return contact.channelState != channelPresence::left;
}

void bitlbee::sendMessage(const wideText& text, uint32_t typedFor) {
  if (text.empty()) return;
  auto contact = contactsByNick.findId(typedFor, roster.end());
  if (typedFor == 0 || isRenameCommand(text)) {
    const std::string target = contact == roster.end() ? std::string() : contact->wireNick;
    // Only a line typed on the gateway's own text is a command for the control channel.
    const bool sent = isRenameCommand(text)
                          // The part after "/r" keeps its leading blank, so two blanks separate the names.
                          ? !(typedFor != 0 && target.empty()) && controlCommand("rename " + target + " " + toUtf8(text.substr(2)))
                          : controlCommand(toUtf8(text));
    // The gateway answers a rename with a NICK line; only a command that did not go out is echoed.
    if (sent && isRenameCommand(text)) return;
    textLayout& layout = contact == roster.end() ? statusLayout : contact->conversation;
    addText(layout, ownNickText + U": ", sent ? ownNickColour : red);
    addText(layout, sent ? text + U"\n" : text + U" (not sent)\n", sent ? black : red);
    return;
  }
  if (contact == roster.end()) {
    platform::traceLine("no contact to send to, not sent");
    addToShown(ownNickText + U": ", red);
    addToShown(text + U" (not sent: that contact is gone)\n", red);
    return;
  }
  contact->hasMessages = true;
  outgoingLine line;
  line.contactId = contact->id;
  line.text = toUtf8(text);
  addText(contact->conversation, ownNickText + U": ", ownNickColour, deliveryMark(line));
  line.markSerial = contact->conversation.lines.back().serial;
  if (!outgoingLines.add(line)) {
    addText(contact->conversation, text + U" (not sent: too many lines wait)\n", red);
    return;
  }
  addText(contact->conversation, text + U"\n", black);
  sendOutbox();
}

void bitlbee::sendOutbox() {
  if (!client() || session.state() != loginState::loggedIn || !outgoingLines.hasWaiting()) return;
  outgoingLines.sendWaiting(
      [this](const outgoingLine& line) {
        auto contact = contactsByNick.findId(line.contactId, roster.end());
        return contact != roster.end() && reachable(*contact) && client()->sendPrivmsg(contact->wireNick, line.text);
      },
      [this](const outgoingLine& line) { showDelivery(line); });
  // One PING after the lines: its answer shows that the gateway read every line before it.
  if (confirmToken != 0) return;
  const uint32_t token = lastConfirmToken + 1;
  if (!outgoingLines.coverSent(token)) return;
  lastConfirmToken = token;
  confirmToken = token;
  client()->sendLine("PING :c" + std::to_string(token) + "\r\n");
}

void bitlbee::pongArrived(const std::string& token) {
  if (confirmToken == 0 || token != "c" + std::to_string(confirmToken)) return;
  outgoingLines.confirm(confirmToken, [this](const outgoingLine& line) { showDelivery(line); });
  confirmToken = 0;
  // Lines sent while this PING was on its way get one of their own.
  sendOutbox();
}

void bitlbee::showDelivery(const outgoingLine& line) {
  auto contact = contactsByNick.findId(line.contactId, roster.end());
  if (contact == roster.end()) return;
  if (contact->conversation.setMark(line.markSerial, deliveryMark(line)) && &contact->conversation == shownLayout &&
      conversationViewPtr) {
    conversationViewPtr->lineAdded();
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
  if (nick.empty()) {
    showConversationOf(nullptr);
    return;
  }
  auto contact = findContact(nick);
  // Someone not in the roster is listed as a stranger, so that the user can write to them.
  if (contact == roster.end() && mayBeContact(toUtf8(nick))) contact = addStranger(nick, toUtf8(nick), {});
  if (contact == roster.end()) return;
  showConversationOf(&*contact);
  redoContactsBox();
}

void bitlbee::showConversationOf(contactRecord* contact) {
  if (contact == nullptr) {
    showLayout(&statusLayout);
    shownNick.clear();
    shownId = 0;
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
  shownId = contact->id;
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
