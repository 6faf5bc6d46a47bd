// IM account commands, the gateway's account list and its notices about each account, and the
// switching on again of an account the gateway signed off after an error.
#include <algorithm>

#include "gateway/accountAddCommand.h"
#include "gateway/accountListLine.h"
#include "gateway/accountNotice.h"
#include "gateway/bitlbee.h"
#include "gateway/xmppAccount.h"
#include "gateway/ircFormatting.h"
#include "text/textConversions.h"
#include "platform/trace.h"

namespace {
// Shown in red by addXmppAccount and fixXmppAccount when makeXmppAccountPlan refuses a typed
// value; nothing is sent then.
const char* const xmppRefusedText =
    "This XMPP account cannot be added: the address, password or server holds characters the gateway's "
    "commands cannot carry.\n";
}  // namespace

void bitlbee::setAccountsListener(accountsListener* listener) { accountsListenerPtr = listener; }

void bitlbee::addAccount(accountType type, const wideText& user, const wideText& password) {
  // On success the commands go out in order, and the record is listed at once, before the gateway
  // confirms it; its name joins askedToLogIn so the listener hears when it logs in.
  std::optional<accountAddCommand> add = makeAccountAddCommand(type, toNarrow(user), toNarrow(password));
  if (add) {
    for (const std::string& command : add->commands) controlCommand(command);
    accountList.push_back(add->record);
    askLogIn(add->record.name);
    if (type == accountType::aim) controlCommand("account on");
  } else {
    platform::traceLine("YOU GAVE A BAD TYPE TO bitlbee::addAccount()!!!");
  }
  controlCommand("account on");
  controlCommand("save");
  notifyAccounts();
}

bool bitlbee::addXmppAccount(const wideText& address, const wideText& password, const wideText& server) {
  std::optional<xmppAccountPlan> plan = makeXmppAccountPlan(toNarrow(address), toNarrow(password), toNarrow(server));
  if (!plan) {
    showStatusText(fromUtf8(xmppRefusedText), red);
    return false;
  }
  // Only the add goes out now. The settings and the address wait until rootAccountAnswer reads the
  // new tag from root and calls finishXmppAccount, and a second add before that answer replaces
  // what waits.
  controlCommand(plan->addCommand);
  xmppSettingsWaiting = std::move(plan->settings);
  xmppAddressWaiting = plan->record.name;
  askLogIn(plan->record.name);
  accountList.push_back(plan->record);
  notifyAccounts();
  return true;
}

void bitlbee::finishXmppAccount(const std::string& tag) {
  // Needs xmppSettingsWaiting to hold a value, which rootAccountAnswer checks; it is emptied
  // before any command goes out, so later root answers no longer count for this add.
  const std::vector<std::string> settings = std::move(*xmppSettingsWaiting);
  xmppSettingsWaiting.reset();
  // The search starts from the newest record, and the first one with the waiting address and no
  // tag gets the tag: with two records for one address, the first already tagged, the second is
  // the one tagged.
  for (auto account = accountList.rbegin(); account != accountList.rend(); ++account) {
    if (account->name != xmppAddressWaiting || !account->gatewayTag.empty()) continue;
    account->gatewayTag = tag;
    account->status = accountStatus::switchingOn;
    break;
  }
  // Every setting is sent under the new tag, then the account is switched on and the settings
  // saved.
  for (const std::string& setting : settings) controlCommand("account " + tag + " " + setting);
  controlCommand("account " + tag + " on");
  controlCommand("save");
  notifyAccounts();
}

bool bitlbee::fixXmppAccount(size_t index, const wideText& address, const wideText& password,
                             const wideText& server) {
  // Checked before the typed values, so an out-of-range index or an untagged record shows no
  // status text.
  if (index >= accountList.size() || accountList[index].gatewayTag.empty()) return false;
  std::optional<xmppAccountPlan> plan = makeXmppAccountPlan(toNarrow(address), toNarrow(password), toNarrow(server));
  if (!plan) {
    showStatusText(fromUtf8(xmppRefusedText), red);
    return false;
  }
  accountRecord& account = accountList[index];
  const std::string prefix = "account " + account.gatewayTag + " ";
  // The server settings are taken only while the account is off.
  if (account.status == accountStatus::loggedIn) controlCommand(prefix + "off");
  controlCommand(prefix + "set username " + plan->record.name);
  controlCommand(prefix + "set password " + *gatewayArgument(toNarrow(password)));
  for (const std::string& setting : plan->settings) controlCommand(prefix + setting);
  controlCommand(prefix + "on");
  controlCommand("save");
  // New details start the waits again from the first; the record takes the plan's address and tag
  // so that later notices and the asked list match it.
  retries.forget(account.gatewayTag);
  account.name = plan->record.name;
  account.tag = plan->record.tag;
  askLogIn(account.name);
  account.status = accountStatus::switchingOn;
  notifyAccounts();
  return true;
}

void bitlbee::accountOn(int32_t index) {
  // The gateway reads "account on" as every account and "account <number> on" as one of them
  // ("account on <number>" names an account called "on").
  const std::string text = index == -1 ? "account on" : "account " + std::to_string(index) + " on";
  // An account the gateway already has logged in (a session taken over) stays so: "account on"
  // changes nothing for it, and no log-in notice would come to mark it again.
  auto switchOn = [](accountRecord& account) {
    if (account.status != accountStatus::loggedIn) account.status = accountStatus::switchingOn;
  };
  // Only the value -1 clears every wait. A single index is sent to the gateway as given even when
  // it lies outside this list, and then nothing changes here.
  if (index == -1) {
    for (accountRecord& account : accountList) switchOn(account);
    retries.clear();
  } else if (index >= 0 && static_cast<size_t>(index) < accountList.size()) {
    switchOn(accountList[static_cast<size_t>(index)]);
  }
  notifyAccounts();
  controlCommand(text);
}

bool bitlbee::switchAccountOnAgain(size_t index) {
  if (index >= accountList.size()) return false;
  accountRecord& account = accountList[index];
  const std::string tag = account.gatewayTag;
  if (tag.empty()) return false;
  retries.forget(tag);
  askLogIn(account.name);
  if (account.status != accountStatus::loggedIn) account.status = accountStatus::switchingOn;
  notifyAccounts();
  controlCommand("account " + tag + " on");
  return true;
}

bool bitlbee::removeAccount(size_t index) {
  if (index >= accountList.size()) return false;
  const accountRecord& account = accountList[index];
  const std::string tag = account.gatewayTag;
  if (tag.empty()) return false;
  retries.forget(tag);
  // The gateway deletes only an account that is off.
  if (account.status == accountStatus::loggedIn) controlCommand("account " + tag + " off");
  // The record stays listed until rootAccountAnswer sees the deletion, and only one deletion
  // waits: a second removal replaces the tag.
  deletionWaiting = tag;
  controlCommand("account " + tag + " del");
  controlCommand("save");
  return true;
}

std::optional<uint32_t> bitlbee::accountRetryInMs(size_t index) const {
  if (index >= accountList.size() || accountList[index].gatewayTag.empty()) return std::nullopt;
  return retries.remainingMs(accountList[index].gatewayTag);
}

void bitlbee::rootAccountAnswer(const std::string& text, bool refusal) {
  // A deletion answer removes every record with the waiting tag and ends the handling of this
  // text.
  if (deletionWaiting && text == "Account deleted") {
    std::erase_if(accountList, [&](const accountRecord& account) { return account.gatewayTag == *deletionWaiting; });
    deletionWaiting.reset();
    notifyAccounts();
    return;
  }
  // A refusal ends a waiting deletion, and it may still be the answer to a waiting XMPP add below.
  if (deletionWaiting && refusal) deletionWaiting.reset();
  if (!xmppSettingsWaiting) return;
  if (std::optional<std::string> tag = addedAccountTag(text)) {
    finishXmppAccount(*tag);
  } else if (refusal) {
    xmppSettingsWaiting.reset();
    // The record of the refused account goes: the form it came from still holds what was typed.
    for (auto account = accountList.rbegin(); account != accountList.rend(); ++account) {
      if (account->name != xmppAddressWaiting || !account->gatewayTag.empty()) continue;
      // std::next(account).base() is the forward iterator of the element the reverse one points
      // at.
      accountList.erase(std::next(account).base());
      break;
    }
    notifyAccounts();
  }
}

void bitlbee::retryAccounts() {
  // Returns early when nothing is tracked, so a quiet session does not read the clock each frame.
  if (retries.size() == 0) return;
  for (const std::string& tag : retries.takeDue()) {
    // A notice with only the tag names the records as the gateway's own notice would; only those
    // marked off become switchingOn.
    accountNotice notice;
    notice.tag = tag;
    for (size_t index : accountsNamedBy(notice, accountList)) {
      if (accountList[index].status == accountStatus::off) accountList[index].status = accountStatus::switchingOn;
    }
    platform::traceLine("Switching account " + tag + " on again");
    notifyAccounts();
    controlCommand("account " + tag + " on");
  }
}

void bitlbee::askLogIn(const std::string& name) {
  // Requests the gateway never answered do not pile up.
  constexpr size_t askedLimit = 16;
  // With 16 names held, a 17th pushes out the oldest.
  if (askedToLogIn.size() >= askedLimit) askedToLogIn.erase(askedToLogIn.begin());
  askedToLogIn.push_back(name);
}

void bitlbee::accountListLine(const std::string& text) {
  // At most listedAccountLimit records come from the list, and lines that do not parse add
  // nothing.
  if (accountList.size() >= listedAccountLimit) return;
  if (std::optional<accountRecord> account = parseAccountListLine(text)) accountList.push_back(*account);
}

void bitlbee::accountNoticeArrived(const accountNotice& notice, const std::string& text) {
  // Each named record's state moves by the event; the retry waits change once after the loop,
  // under the notice's tag, and only when some record was named.
  const std::vector<size_t> named = accountsNamedBy(notice, accountList);
  bool retry = false;
  for (size_t index : named) {
    accountRecord& account = accountList[index];
    switch (notice.event) {
      case accountEvent::loggedIn:
        account.status = accountStatus::loggedIn;
        account.reason.clear();
        break;
      case accountEvent::connecting:
        // A sign-off after this attempt without an error of its own is on purpose.
        account.status = accountStatus::switchingOn;
        account.reason.clear();
        break;
      case accountEvent::loginFailed:
      case accountEvent::failed:
        // Errors after the sign-off ("Short write() to server") add nothing to why it went off.
        if (account.status != accountStatus::off && account.status != accountStatus::failed) account.reason = notice.reason;
        // An error that comes after the sign-off left the account off can still make it failed
        // when the user must act.
        if (account.status == accountStatus::off && reasonNeedsTheUser(notice.reason)) account.status = accountStatus::failed;
        break;
      case accountEvent::signedOff:
        // Connecting and logging in clear the reason, so an empty one means no error since then:
        // the sign-off counts as on purpose and nothing is retried.
        if (account.reason.empty()) {
          account.status = accountStatus::known;
        } else if (reasonNeedsTheUser(account.reason)) {
          account.status = accountStatus::failed;
        } else {
          account.status = accountStatus::off;
          // Off after an error the user need not mend: this client starts its next wait for the
          // tag below.
          retry = true;
        }
        break;
      case accountEvent::reconnecting:
        // The gateway tries again itself, so retries below stops waiting for this tag; failed
        // stays failed.
        if (account.status != accountStatus::failed) account.status = accountStatus::off;
        break;
    }
  }
  if (!named.empty()) {
    if (notice.event == accountEvent::loggedIn) retries.forget(notice.tag);
    if (notice.event == accountEvent::reconnecting) retries.gatewayRetries(notice.tag);
    if (retry) retries.signedOff(notice.tag);
  }
  notifyAccounts();
  // Only a log-in or a sign-off ends a request, and the listener hears of a log-in after
  // notifyAccounts has marked the record.
  const bool ended = notice.event == accountEvent::loggedIn || notice.event == accountEvent::signedOff;
  for (size_t index : named) {
    const auto asked = std::find(askedToLogIn.begin(), askedToLogIn.end(), accountList[index].name);
    if (!ended || asked == askedToLogIn.end()) continue;
    askedToLogIn.erase(asked);
    if (notice.event == accountEvent::loggedIn && accountsListenerPtr) {
      accountsListenerPtr->accountLoggedInAsAsked(accountList[index]);
    }
  }
  platform::traceLine("channelMsgCallback(root, " + text + ")");
  // A failed log-in or an error is what the user may have to act on (a wrong password, a server
  // that is down).
  const bool bad = notice.event == accountEvent::loginFailed || notice.event == accountEvent::failed;
  // Root's text is shown without its formatting codes, in red for loginFailed and failed.
  showStatusText(fromUtf8(withoutFormatting(text) + "\n"), bad ? red : black);
}

void bitlbee::notifyAccounts() {
  if (accountsListenerPtr) accountsListenerPtr->notifyAccountChange(accountList);
}
