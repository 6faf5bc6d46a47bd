// IM account commands, the gateway's account list and its log-in notices.
#include "gateway/accountAddCommand.h"
#include "gateway/accountListLine.h"
#include "gateway/accountNotice.h"
#include "gateway/bitlbee.h"
#include "gateway/xmppAccount.h"
#include "gateway/ircFormatting.h"
#include "text/textConversions.h"
#include "platform/trace.h"

void bitlbee::setAccountsListener(accountsListener* listener) { accountsListenerPtr = listener; }

void bitlbee::addAccount(accountType type, const wideText& user, const wideText& password) {
  std::optional<accountAddCommand> add = makeAccountAddCommand(type, toNarrow(user), toNarrow(password));
  if (add) {
    for (const std::string& command : add->commands) controlCommand(command);
    accountList.push_back(add->record);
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
    showStatusText(fromUtf8("This XMPP account cannot be added: the address, password or server holds "
                            "characters the gateway's commands cannot carry.\n"),
                   red);
    return false;
  }
  controlCommand(plan->addCommand);
  xmppSettingsWaiting = std::move(plan->settings);
  accountList.push_back(plan->record);
  notifyAccounts();
  return true;
}

void bitlbee::finishXmppAccount(const std::string& tag) {
  const std::vector<std::string> settings = std::move(*xmppSettingsWaiting);
  xmppSettingsWaiting.reset();
  for (auto account = accountList.rbegin(); account != accountList.rend(); ++account) {
    if (account->tag != xmppRecordTag || !account->gatewayTag.empty()) continue;
    account->gatewayTag = tag;
    account->status = accountStatus::switchingOn;
    break;
  }
  for (const std::string& setting : settings) controlCommand("account " + tag + " " + setting);
  controlCommand("account " + tag + " on");
  controlCommand("save");
  notifyAccounts();
}

void bitlbee::accountOn(int32_t index) {
  std::string text = "account on";
  if (index != -1) text += " " + std::to_string(index);
  // An account the gateway already has logged in (a session taken over) stays so: "account on"
  // changes nothing for it, and no log-in notice would come to mark it again.
  auto switchOn = [](accountRecord& account) {
    if (account.status != accountStatus::loggedIn) account.status = accountStatus::switchingOn;
  };
  if (index == -1) {
    for (accountRecord& account : accountList) switchOn(account);
  } else if (index >= 0 && static_cast<size_t>(index) < accountList.size()) {
    switchOn(accountList[static_cast<size_t>(index)]);
  }
  notifyAccounts();
  controlCommand(text);
}

void bitlbee::accountListLine(const std::string& text) {
  if (accountList.size() >= listedAccountLimit) return;
  if (std::optional<accountRecord> account = parseAccountListLine(text)) accountList.push_back(*account);
}

void bitlbee::accountNoticeArrived(const accountNotice& notice, const std::string& text) {
  const accountStatus status = notice.event == accountEvent::loggedIn ? accountStatus::loggedIn : accountStatus::known;
  for (size_t index : accountsNamedBy(notice, accountList)) accountList[index].status = status;
  notifyAccounts();
  platform::traceLine("channelMsgCallback(root, " + text + ")");
  // A failed log-in is what the user has to act on (a wrong password, a server that is down).
  showStatusText(fromUtf8(withoutFormatting(text) + "\n"), notice.event == accountEvent::loginFailed ? red : black);
}

void bitlbee::notifyAccounts() {
  if (accountsListenerPtr) accountsListenerPtr->notifyAccountChange(accountList);
}
