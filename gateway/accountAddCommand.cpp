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

std::optional<accountAddCommand> makeAccountAddCommand(int32_t type, const std::string& user,
                                                       const std::string& password) {
  switch (type) {
    case accountAim:
      return accountAddCommand{addAndSet("oscar", user, password, {std::string("server ") + aimLoginHost}),
                               {0, "TOC", user}};
    case accountIcq:
      return accountAddCommand{addAndSet("oscar", user, password, {std::string("server ") + icqLoginHost}),
                               {0, "ICQ", user}};
    case accountMsn:
      return accountAddCommand{addAndSet("msn", user, password, {}), {0, "MSN", user}};
    case accountGtalk: {
      const std::string address = user + "@" + gtalkMailDomain;
      return accountAddCommand{
          addAndSet("jabber", address, password,
                    {std::string("server ") + gtalkServerHost, "port " + std::to_string(gtalkServerPort), "ssl true"}),
          {0, "JABBER", address}};
    }
    case accountYahoo:
      return accountAddCommand{addAndSet("yahoo", user, password, {}), {0, "YAHOO", user}};
    default:
      return std::nullopt;
  }
}
