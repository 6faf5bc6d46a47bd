// Which of root's texts answer "identify", "register" and "account list": the older gateway's
// exact texts and the texts of the current one.
#pragma once

#include <string_view>

enum class rootAnswer {
  other,           // not an answer the login waits for
  accepted,        // identify or register succeeded
  refused,         // wrong password, or the nick is taken
  accountListEnd,  // the last line of the account list
};

// Accepted: "Password accepted" alone or followed by text that does not continue the word
// ("Password accepted, settings and accounts loaded"), "Password successfully changed",
// "Account successfully created". Refused: "Incorrect Password", "Incorrect password",
// "Nick is already registered". End of the list: "End of account list".
rootAnswer recogniseRootAnswer(std::string_view text);
