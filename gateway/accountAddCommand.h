// What "add an IM account" of a given type sends to the gateway and records locally.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gateway/accountRecord.h"

// The IM networks, in the order of the main menu's rows.
enum class accountType : int32_t { aim = 0, icq = 1, msn = 2, gtalk = 3, yahoo = 4, xmpp = 5 };

struct accountAddCommand {
  // "account add <protocol> <user> <password>", then the "account <protocol>(<user>) set ..."
  // commands for a login server; the gateway deprecates naming the server in "account add".
  std::vector<std::string> commands;
  accountRecord record;
};

// None for a value outside the named types, and for xmpp, whose commands depend on the
// gateway's answer (xmppAccount.h).
std::optional<accountAddCommand> makeAccountAddCommand(accountType type, const std::string& user,
                                                       const std::string& password);
