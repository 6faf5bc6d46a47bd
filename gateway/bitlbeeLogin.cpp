// Logging in to the gateway, registering a nick, the keep-alive, quitting, and the callbacks
// that carry the gateway's texts.
#include "gateway/accountListLine.h"
#include "gateway/accountNotice.h"
#include "gateway/bitlbee.h"
#include "gateway/controlMessage.h"
#include "gateway/ircFormatting.h"
#include "gateway/rootAnswer.h"
#include "gateway/xmppAccount.h"
#include "text/textConversions.h"
#include "irc/ircClient.h"
#include "platform/clock.h"
#include "platform/frameWake.h"
#include "platform/kernel.h"
#include "platform/trace.h"

namespace {

const char* const controlChannel = "&bitlbee";

// The waits for the gateway's answers poll every 10 ms.
void sleepBetweenPolls() { sceKernelDelayThread(10000); }

}  // namespace

void bitlbee::login(const std::string& server, int32_t port, const std::string& nick,
                    const std::string& password) {
  ownNickText = fromUtf8(nick);
  if (loginStateNow != loginState::notLoggedIn) return;
  refusedByGateway = false;
  refusalReason = loginRefusal::none;
  if (!connectClient(server, port, nick)) return;
  traceMembers();
  identify(password);
  if (attemptAbandoned) return;
  platform::traceLine("Accounts:");
  for (const accountRecord& account : accountList) platform::traceLine(account.tag + " " + account.name);
  // After a refusal there is no client and so no keep-alive.
  if (client) keepAliveAt = platform::nowMs();
  noteLinkUp();
}

void bitlbee::loginAfterRefusal(const std::string& server, int32_t port, const std::string& nick,
                                const std::string& password) {
  if (loginStateNow == loginState::refused) loginStateNow = loginState::notLoggedIn;
  login(server, port, nick, password);
}

void bitlbee::registerNick(const std::string& server, int32_t port, const std::string& nick,
                           const std::string& password) {
  if (loginStateNow == loginState::refused) loginStateNow = loginState::notLoggedIn;
  ownNickText = fromUtf8(nick);
  if (loginStateNow != loginState::notLoggedIn) return;
  refusedByGateway = false;
  refusalReason = loginRefusal::none;
  if (!connectClient(server, port, nick)) return;
  traceMembers();
  registerAccount(password);
  if (client) keepAliveAt = platform::nowMs();
  noteLinkUp();
}

bool bitlbee::connectClient(const std::string& server, int32_t port, const std::string& nick) {
  attemptAbandoned = false;
  client = std::make_unique<ircClient>(server, port, controlChannel, nick, this);
  client->setStopCheck(stopCheck);
  if (client->connectAndJoin() && client->isOpen()) return true;
  if (client->stopped()) {
    abandonAttempt();
    return false;
  }
  dropClient();
  return false;
}

void bitlbee::traceMembers() {
  platform::traceLine("In Chan:");
  for (const channelMember& member : client->members()) platform::traceLine(member.nick);
}

void bitlbee::identify(const std::string& password) {
  controlCommand("identify " + password);
  if (!waitWhileLoginState(loginState::notLoggedIn, "Unable to connect")) return;
  if (loginStateNow == loginState::refused) {
    // The gateway's own reason when it gave one: a wrong password is no failure to connect.
    const std::string reason = refusalText(refusalReason, toNarrow(ownNickText));
    endRefusedAttempt((reason.empty() ? std::string("Unable to connect!") : reason) + "\n");
    return;
  }
  loginStateNow = loginState::readingAccountList;
  accountList.clear();
  controlCommand("account list");
  if (!waitWhileLoginState(loginState::readingAccountList, "Unable to connect")) return;
  notifyAccounts();
}

void bitlbee::registerAccount(const std::string& password) {
  const char* failure = "Unable to create account, username may be taken";
  controlCommand("register " + password);
  if (!waitWhileLoginState(loginState::notLoggedIn, "Unable to create account")) return;
  if (loginStateNow == loginState::refused) {
    endRefusedAttempt(std::string(failure) + "\n");
    return;
  }
  for (const char* command : {"set auto_connect false", "set auto_reconnect false",
                              "set display_namechanges true", "set auto_reconnect_delay 60", "save"}) {
    controlCommand(command);
  }
}

bool bitlbee::waitWhileLoginState(loginState state, const std::string& failureText) {
  // The limit counts from the last byte that arrived: a gateway busy sending (a long account list,
  // the joins of a big roster) is waited for, a silent one is not.
  uint32_t heardAt = platform::nowMs();
  while (loginStateNow == state) {
    if (readClient(state)) heardAt = platform::nowMs();
    if (!client) {
      endRefusedAttempt(failureText + ": the connection was closed\n");
      return false;
    }
    if (loginStateNow != state) break;
    if (stopRequested()) {
      abandonAttempt();
      return false;
    }
    if (platform::nowMs() - heardAt > answerLimitMs) {
      endRefusedAttempt(failureText + ": the gateway did not answer in time\n");
      return false;
    }
    sleepBetweenPolls();
  }
  return true;
}

void bitlbee::endRefusedAttempt(const std::string& text) {
  loginStateNow = loginState::refused;
  // In the status text, also when a conversation is on screen (an attempt to come back).
  showStatusText(fromUtf8(text), red);
  if (!client) return;
  client->quit();
  dropClient();
}

void bitlbee::pollClient() {
  if (!client) return;
  client->poll();
  dropClosedClient();
}

bool bitlbee::readClient(loginState waitingIn) {
  if (!client) return false;
  const bool heard = client->readWhatIsThere([this, waitingIn] { return loginStateNow != waitingIn; });
  dropClosedClient();
  return heard;
}

void bitlbee::dropClosedClient() {
  if (client && !client->isOpen()) {
    // The server closed the connection; the client reported it and is dropped now that its
    // read has returned (it cannot be deleted inside its own report).
    dropClient();
    keepAliveAt = 0;
  }
}

void bitlbee::dropClient() { client.reset(); }

void bitlbee::poll() {
  if (loginStateNow != loginState::notLoggedIn) {
    sweepContacts();
    finishAwayWaits();
  }
  // What has arrived is read before the keep-alive goes out, so that it is not taken for the answer.
  pollClient();
  if (loginStateNow != loginState::notLoggedIn && client && keepAliveAt != 0 &&
      platform::nowMs() - keepAliveAt > keepAliveIntervalMs) {
    keepAliveAt = platform::nowMs();
    client->sendPing();
  }
  if (loginStateNow != loginState::notLoggedIn && client && keepAliveAt != 0) {
    platform::wakeBy(keepAliveAt + keepAliveIntervalMs + 1);
  }
  watchLink();
}

void bitlbee::quit() {
  // Leaving on purpose: nothing is lost and nothing is tried again.
  linkUp = false;
  if (!client) return;
  keepAliveAt = 0;
  client->quit();
  dropClient();
}

bool bitlbee::controlCommand(const std::string& text) {
  if (!client) return false;
  return client->sendPrivmsg(controlChannel, text);
}

void bitlbee::showStatusText(const wideText& text, uint32_t colour) {
  if (shownNick.empty()) {
    addToShown(text, colour);
  } else {
    addText(statusLayout, text, colour);
  }
}

void bitlbee::serverCallback(serverEvent kind, const std::string& text) {
  // Lines the parser does not know include the answers to WHOIS, which carry away texts.
  if (kind == serverEvent::raw) whoisLine(text);
  if (kind == serverEvent::raw || kind == serverEvent::info || kind == serverEvent::notice) return;
  if (kind == serverEvent::nickChange) {
    renameContact(text);
    return;
  }
  platform::traceLine("serverCallback(" + std::to_string(static_cast<int>(kind)) + ", " + text + ")");
  showStatusText(fromUtf8(text + "\n"), black);
  // Progress and errors of a blocking connect must appear while the main loop cannot draw.
  if (shownNick.empty() && (kind == serverEvent::progress || kind == serverEvent::error) && screenRedraw) screenRedraw();
}

void bitlbee::channelMsgCallback(const std::string& from, const std::string& text) {
  if (from == "root") {
    switch (recogniseRootAnswer(text)) {
      case rootAnswer::accepted:
      case rootAnswer::accountListEnd:
        loginStateNow = loginState::loggedIn;
        return;
      case rootAnswer::refused:
        loginStateNow = loginState::refused;
        refusedByGateway = true;
        refusalReason = refusalOf(text);
        return;
      case rootAnswer::takeOverQuestion:
        // A session of this nick is still open on the gateway (a link that died without a
        // close): this connection takes it over, with its accounts and contacts. The login waits
        // until it has: a command sent meanwhile is lost in the move.
        takingOver = true;
        controlCommand("yes");
        if (loginStateNow == loginState::loggedIn) loginStateNow = loginState::notLoggedIn;
        break;
      case rootAnswer::takenOver:
        if (loginStateNow == loginState::notLoggedIn) loginStateNow = loginState::loggedIn;
        break;
      case rootAnswer::other:
        break;
    }
    if (std::optional<accountNotice> notice = parseAccountNotice(text)) {
      accountNoticeArrived(*notice, text);
      return;
    }
    if (loginStateNow == loginState::readingAccountList) {
      accountListLine(text);
      return;
    }
  }
  platform::traceLine("channelMsgCallback(" + from + ", " + text + ")");
  const controlMessage message = classifyControlMessage(from, text, client ? client->nick() : std::string());
  // "<own nick>: text" is a message to the user: from a contact, or from a stranger.
  if (message.kind == controlMessageKind::addressedToUser && fileMessage(from, message.text)) return;
  // Anyone else's words are shown with their nick, so they never read as the gateway's or the user's.
  if (message.kind != controlMessageKind::gatewayText) showStatusText(fromUtf8(from) + U": ", contactNickColour);
  const bool fromRoot = from == "root" && message.kind == controlMessageKind::gatewayText;
  const bool refusal = fromRoot && isAccountRefusal(text);
  showStatusText(fromUtf8(withoutFormatting(text) + "\n"), refusal ? red : black);
  if (fromRoot && text == "Unknown protocol") {
    showStatusText(fromUtf8("This network is not available at this gateway.\n"), red);
  }
  if (!fromRoot || !xmppSettingsWaiting) return;
  if (std::optional<std::string> tag = addedAccountTag(text)) {
    finishXmppAccount(*tag);
  } else if (refusal) {
    xmppSettingsWaiting.reset();
  }
}

void bitlbee::channelModeCallback(const std::string& setter, const std::string& modeText) {
  platform::traceLine("channelModeCallback(" + setter + ", " + modeText + ")");
}
