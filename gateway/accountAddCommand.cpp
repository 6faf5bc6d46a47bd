// The "account add" commands and the record for each IM network.
#include "gateway/accountAddCommand.h"

#include <initializer_list>

#include "gateway/imServers.h"

namespace {
// The account just added, named by protocol and handle: its tag is not known until the gateway
// answers, and the handle picks it out even when the user has other accounts of that protocol.
std::vector<std::string> addAndSet(const std::string& protocol, const std::string& user, const std::string& password,
                                   std::initializer_list<std::string> settings) {
  std::vector<std::string> commands{"account add " + protocol + " " + user + " " + password};
  for (const std::string& setting : settings) {
    commands.push_back("account " + protocol + "(" + user + ") set " + setting);
  }
  return commands;
}
}  // namespace

std::optional<accountAddCommand> makeAccountAddCommand(accountType type, const std::string& user,
                                                       const std::string& password) {
  switch (type) {
    case accountType::aim:
      return accountAddCommand{addAndSet("oscar", user, password, {std::string("server ") + aimLoginHost}),
                               {accountStatus::known, "TOC", user}};
    case accountType::icq:
      return accountAddCommand{addAndSet("oscar", user, password, {std::string("server ") + icqLoginHost}),
                               {accountStatus::known, "ICQ", user}};
    case accountType::msn:
      return accountAddCommand{addAndSet("msn", user, password, {}), {accountStatus::known, "MSN", user}};
    case accountType::gtalk: {
      const std::string address = user + "@" + gtalkMailDomain;
      return accountAddCommand{
          addAndSet("jabber", address, password,
                    {std::string("server ") + gtalkServerHost, "port " + std::to_string(gtalkServerPort), "ssl true"}),
          {accountStatus::known, "JABBER", address}};
    }
    case accountType::yahoo:
      return accountAddCommand{addAndSet("yahoo", user, password, {}), {accountStatus::known, "YAHOO", user}};
    default:
      return std::nullopt;
  }
}
