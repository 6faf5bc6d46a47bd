// The "account add" command and the record for each IM network.
#include "gateway/accountAddCommand.h"

#include "gateway/imServers.h"

std::optional<accountAddCommand> makeAccountAddCommand(int32_t type, const std::string& user,
                                                       const std::string& password) {
  switch (type) {
    case accountAim:
      return accountAddCommand{"account add oscar " + user + " " + password + " " + aimLoginHost,
                               {0, "TOC", user}};
    case accountIcq:
      return accountAddCommand{"account add oscar " + user + " " + password + " " + icqLoginHost,
                               {0, "ICQ", user}};
    case accountMsn:
      return accountAddCommand{"account add msn " + user + " " + password, {0, "MSN", user}};
    case accountGtalk: {
      std::string address = user + "@" + gtalkMailDomain;
      return accountAddCommand{
          "account add jabber " + address + " " + password + " " + gtalkServerHost + ":5223:ssl",
          {0, "JABBER", address}};
    }
    case accountYahoo:
      return accountAddCommand{"account add yahoo " + user + " " + password, {0, "YAHOO", user}};
    default:
      return std::nullopt;
  }
}
