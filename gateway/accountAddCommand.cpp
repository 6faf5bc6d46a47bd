// The "account add" command and the record for each IM network.
#include "gateway/accountAddCommand.h"

#include "gateway/imServers.h"

std::optional<accountAddCommand> makeAccountAddCommand(accountType type, const std::string& user,
                                                       const std::string& password) {
  switch (type) {
    case accountType::aim:
      return accountAddCommand{"account add oscar " + user + " " + password + " " + aimLoginHost,
                               {accountStatus::known, "TOC", user}};
    case accountType::icq:
      return accountAddCommand{"account add oscar " + user + " " + password + " " + icqLoginHost,
                               {accountStatus::known, "ICQ", user}};
    case accountType::msn:
      return accountAddCommand{"account add msn " + user + " " + password, {accountStatus::known, "MSN", user}};
    case accountType::gtalk: {
      std::string address = user + "@" + gtalkMailDomain;
      return accountAddCommand{
          "account add jabber " + address + " " + password + " " + gtalkServerHost + ":5223:ssl",
          {accountStatus::known, "JABBER", address}};
    }
    case accountType::yahoo:
      return accountAddCommand{"account add yahoo " + user + " " + password, {accountStatus::known, "YAHOO", user}};
    default:
      return std::nullopt;
  }
}
