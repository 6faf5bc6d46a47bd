// The link to the gateway: noticing that it is gone (closed, failed, or silent although the
// keep-alive asked), saying so everywhere, and logging in again by itself after growing waits.
#include "gateway/bitlbee.h"
#include "irc/ircClient.h"
#include "platform/clock.h"
#include "platform/frameWake.h"
#include "platform/trace.h"

namespace {

const char* const lostText = "Lost the gateway. ";
const char* const givenUpText = "The gateway refused the password; not trying again";
const char* const lostForGoodText = "Lost the connection to the gateway";

}  // namespace

void bitlbee::keepLoggedIn(const std::string& server, int32_t port, const std::string& nick,
                           const std::string& password) {
  rejoin = loginDetails{server, port, nick, password};
}

void bitlbee::setLinkListener(linkListener* listener) {
  linkListenerPtr = listener;
  tellLinkState();
}

void bitlbee::abandonAttempt() {
  attemptAbandoned = true;
  loginStateNow = loginState::notLoggedIn;
  if (!client) return;
  client->quit();  // QUIT goes out when the connection is open, as at any quit
  dropClient();
}

void bitlbee::noteLinkUp() {
  if (!client || loginStateNow != loginState::loggedIn) return;
  linkUp = true;
}

void bitlbee::watchLink() {
  if (linkUp && (!client || client->silentTooLong())) loseLink();
  if (linkUp && client) {
    if (const std::optional<uint32_t> at = client->silentTooLongAt()) platform::wakeBy(*at);
  }
  if (!lost) return;
  if (schedule.attemptDue()) tryAgain();
  tellLinkState();
  // The countdown's next whole second, or the attempt.
  if (lost && schedule.state() == reconnectState::waiting) platform::wakeBy(platform::nowMs() + schedule.nextChangeInMs());
}

void bitlbee::loseLink() {
  platform::traceLine(client ? "The gateway did not answer the keep-alive: the link is lost" : "The link to the gateway is lost");
  linkUp = false;
  lost = true;
  keepAliveAt = 0;
  // A silent link may still be open; nothing is said into it, the gateway ends that session itself.
  dropClient();
  markEverythingUnreachable();
  if (rejoin) schedule.linkLost();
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

void bitlbee::tryAgain() {
  const loginDetails details = *rejoin;
  if (linkListenerPtr) linkListenerPtr->linkStateChanged(lostText + countdownText(0));
  // The attempt blocks the main loop: the line must be seen before it starts.
  if (screenRedraw) screenRedraw();
  platform::traceLine("Trying the gateway again");
  loginStateNow = loginState::notLoggedIn;
  login(details.server, details.port, details.nick, details.password);
  if (attemptAbandoned) return;  // the user quits; the main loop ends at its next frame
  if (linkUp) {
    lost = false;
    schedule.linkBack();
    platform::traceLine("Logged into Bitlbee!");
    accountOn(-1);
    return;
  }
  if (refusedByGateway) {
    schedule.attemptRefused();
    return;
  }
  loginStateNow = loginState::notLoggedIn;
  schedule.attemptFailed();
}

void bitlbee::tellLinkState() {
  if (!linkListenerPtr) return;
  std::string text;
  if (lost) {
    switch (schedule.state()) {
      case reconnectState::waiting:
        text = lostText + countdownText(schedule.remainingMs());
        break;
      case reconnectState::givenUp:
        text = givenUpText;
        break;
      case reconnectState::online:
        text = lostForGoodText;
        break;
    }
  }
  linkListenerPtr->linkStateChanged(text);
}
