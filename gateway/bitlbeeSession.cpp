// The gateway object's side of the session: starting attempts, what the session tells (failures,
// the login, the lost link, the line about it), the poll of every frame, and the callbacks that
// carry the gateway's texts.
#include "gateway/accountListLine.h"
#include "gateway/accountNotice.h"
#include "gateway/bitlbee.h"
#include "gateway/controlMessage.h"
#include "gateway/ircFormatting.h"
#include "gateway/rootAnswer.h"
#include "gateway/xmppAccount.h"
#include "text/textConversions.h"
#include "irc/ircClient.h"
#include "platform/trace.h"

bitlbee::bitlbee() : session(*this, *this) {}

void bitlbee::login(const std::string& server, int32_t port, const std::string& nick,
                    const std::string& password, linkSecurity security) {
  if (session.attemptRunning() || session.state() != loginState::notLoggedIn) return;
  ownNickText = fromUtf8(nick);
  session.startLogin({server, port, nick, password, security});
}

void bitlbee::loginAfterRefusal(const std::string& server, int32_t port, const std::string& nick,
                                const std::string& password, linkSecurity security) {
  if (session.attemptRunning() || session.state() == loginState::loggedIn) return;
  ownNickText = fromUtf8(nick);
  session.startLogin({server, port, nick, password, security});
}

void bitlbee::registerNick(const std::string& server, int32_t port, const std::string& nick,
                           const std::string& password, linkSecurity security) {
  if (session.attemptRunning() || session.state() == loginState::loggedIn) return;
  ownNickText = fromUtf8(nick);
  session.startRegistration({server, port, nick, password, security});
}

void bitlbee::keepLoggedIn(const std::string& server, int32_t port, const std::string& nick,
                           const std::string& password, linkSecurity security) {
  session.keepLoggedIn({server, port, nick, password, security});
}

void bitlbee::addSecurityListener(securityListener* listener) {
  if (listener == nullptr) return;
  securityListeners.push_back(listener);
  listener->linkSecured(session.encrypted());
}

void bitlbee::removeSecurityListener(securityListener* listener) {
  std::erase(securityListeners, listener);
}

void bitlbee::linkSecured(bool encrypted) {
  platform::traceLine(encrypted ? "The link is encrypted" : "The link is not encrypted");
  for (securityListener* listener : securityListeners) listener->linkSecured(encrypted);
}

void bitlbee::certificateQuestionRaised(const certificateQuestion& question, const std::string& gateway) {
  for (securityListener* listener : securityListeners) listener->certificateQuestionRaised(question, gateway);
}

void bitlbee::setLinkListener(linkListener* listener) {
  linkListenerPtr = listener;
  if (linkListenerPtr) {
    linkListenerPtr->linkStateChanged(linkTextNow);
    linkListenerPtr->tryNowOffered(canTryNowNow);
  }
}

void bitlbee::poll() {
  if (session.state() != loginState::notLoggedIn) {
    sweepContacts();
    finishAwayWaits();
  }
  session.poll();
  if (session.state() == loginState::loggedIn) retryAccounts();
  // Lines that waited for the link or their contact go once both are there.
  sendOutbox();
}

void bitlbee::quit() { session.quit(); }

bool bitlbee::controlCommand(const std::string& text) { return session.sendControl(text); }

void bitlbee::attemptFailed(const std::string& text) {
  // In the status text, also when a conversation is on screen (an attempt to come back).
  showStatusText(fromUtf8(text), red);
}

void bitlbee::accountListStarts() { accountList.clear(); }

void bitlbee::loggedIn(bool returning, bool registered) {
  if (!registered) {
    notifyAccounts();
    platform::traceLine("Accounts:");
    for (const accountRecord& account : accountList) platform::traceLine(account.tag + " " + account.name);
  }
  if (!returning) return;
  platform::traceLine("Logged into Bitlbee!");
  accountOn(-1);
}

void bitlbee::linkWentDown() {
  markEverythingUnreachable();
  // What the gateway never confirmed may not have reached it: it goes once more after the return.
  outgoingLines.linkLost([this](const outgoingLine& line) { showDelivery(line); });
  confirmToken = 0;
}

void bitlbee::linkTextChanged(const std::string& text, bool canTryNow) {
  linkTextNow = text;
  canTryNowNow = canTryNow;
  if (!linkListenerPtr) return;
  linkListenerPtr->linkStateChanged(text);
  linkListenerPtr->tryNowOffered(canTryNow);
}

// Nobody can be reached and no account is logged in while the gateway is gone. The contacts keep
// their place, their conversation and their unread mark (no removal is pending for them): the
// gateway's joins after the return bring them back as they are.
void bitlbee::markEverythingUnreachable() {
  for (contactRecord& contact : roster) {
    contact.channelState = channelPresence::left;
    contact.leaveTime = 0;
  }
  redoContactsBox();
  for (accountRecord& account : accountList) account.status = accountStatus::known;
  notifyAccounts();
}

void bitlbee::showStatusText(const wideText& text, uint32_t colour) {
  if (shownNick.empty()) {
    addToShown(text, colour);
  } else {
    addText(statusLayout, text, colour);
  }
}

void bitlbee::serverCallback(serverEvent kind, const std::string& text) {
  // Lines the parser does not know include the answers to WHOIS, which carry away texts, and the
  // gateway's word that another connection took the session over.
  if (kind == serverEvent::raw) {
    whoisLine(text);
    session.serverLine(text);
  }
  if (kind == serverEvent::raw || kind == serverEvent::info || kind == serverEvent::notice) return;
  if (kind == serverEvent::nickChange) {
    renameContact(text);
    return;
  }
  platform::traceLine("serverCallback(" + std::to_string(static_cast<int>(kind)) + ", " + text + ")");
  showStatusText(fromUtf8(text + "\n"), black);
}

void bitlbee::channelMsgCallback(const std::string& from, const std::string& text) {
  if (from == "root") {
    if (session.rootSaid(text)) return;
    if (std::optional<accountNotice> notice = parseAccountNotice(text)) {
      accountNoticeArrived(*notice, text);
      return;
    }
    if (session.state() == loginState::readingAccountList) {
      accountListLine(text);
      return;
    }
  }
  platform::traceLine("channelMsgCallback(" + from + ", " + text + ")");
  const controlMessage message = classifyControlMessage(from, text, client() ? client()->nick() : std::string());
  // "<own nick>: text" is a message to the user: from a contact, or from a stranger.
  if (message.kind == controlMessageKind::addressedToUser && fileMessage(from, senderAddress, message.text)) return;
  // Anyone else's words are shown with their nick, so they never read as the gateway's or the user's.
  if (message.kind != controlMessageKind::gatewayText) showStatusText(fromUtf8(from) + U": ", contactNickColour);
  const bool fromRoot = from == "root" && message.kind == controlMessageKind::gatewayText;
  const bool refusal = fromRoot && isAccountRefusal(text);
  showStatusText(fromUtf8(withoutFormatting(text) + "\n"), refusal ? red : black);
  if (fromRoot && text == "Unknown protocol") {
    showStatusText(fromUtf8("This network is not available at this gateway.\n"), red);
  }
  if (fromRoot) rootAccountAnswer(text, refusal);
}

void bitlbee::channelModeCallback(const std::string& setter, const std::string& modeText) {
  platform::traceLine("channelModeCallback(" + setter + ", " + modeText + ")");
}
