// Which of root's texts answer "identify", "register" and "account list": the older gateway's
// exact texts and the texts of the current one.
#pragma once

#include <string>
#include <string_view>

#include "gateway/loginState.h"

enum class rootAnswer {
  other,           // not an answer the login waits for
  accepted,        // identify or register succeeded
  refused,         // wrong password, or the nick is taken
  accountListEnd,  // the last line of the account list
  takeOverQuestion,  // asks whether to take over a session of this nick still open on the gateway
  takenOver,         // that session is now this connection's
};

// Accepted: "Password accepted" alone or followed by text that does not continue the word
// ("Password accepted, settings and accounts loaded"), "Password successfully changed",
// "Account successfully created". Refused: "Incorrect Password", "Incorrect password",
// "Nick is already registered". End of the list: "End of account list". The question after an
// identify while a session of the nick is still open: "New request: You're already connected to
// this server. Would you like to take over this session?"; once it is answered yes: "You've
// successfully taken over your old session".
rootAnswer recogniseRootAnswer(std::string_view text);

// Which refusal a text that recogniseRootAnswer calls refused is; none for any other text.
loginRefusal refusalOf(std::string_view text);
// What the user is told of a refusal of nick: "The gateway refused the password for nick <nick>",
// "The nick <nick> is not registered on the gateway", ...; empty for none.
std::string refusalText(loginRefusal refusal, const std::string& nick);
