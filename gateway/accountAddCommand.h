// What "add an IM account" of a given type sends to the gateway and records locally.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gateway/accountRecord.h"

// Types as the account forms number them.
enum accountType : int32_t { accountAim = 0, accountIcq = 1, accountMsn = 2, accountGtalk = 3, accountYahoo = 4 };

struct accountAddCommand {
  // "account add <protocol> <user> <password>", then the "account <protocol>(<user>) set ..."
  // commands for a login server; the gateway deprecates naming the server in "account add".
  std::vector<std::string> commands;
  accountRecord record;
};

// None for a type outside 0 to 4.
std::optional<accountAddCommand> makeAccountAddCommand(int32_t type, const std::string& user,
                                                       const std::string& password);
