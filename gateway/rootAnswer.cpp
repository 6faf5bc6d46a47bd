// Root's answers to the login and registration commands.
#include "gateway/rootAnswer.h"

#include <cctype>

namespace {

// The current gateway adds what it did after the word ("..., settings and accounts loaded");
// a longer word is some other text.
bool isAcceptance(std::string_view text) {
  constexpr std::string_view accepted = "Password accepted";
  if (!text.starts_with(accepted)) return false;
  if (text.size() == accepted.size()) return true;
  return std::isalnum(static_cast<unsigned char>(text[accepted.size()])) == 0;
}

}  // namespace

rootAnswer recogniseRootAnswer(std::string_view text) {
  if (isAcceptance(text) || text == "Password successfully changed" || text == "Account successfully created") {
    return rootAnswer::accepted;
  }
  // The last two are the current gateway's answers to identifying an unknown nick and to a second
  // register on one connection; without them such an attempt would only end at the time limit.
  if (text == "Incorrect Password" || text == "Incorrect password" || text == "Nick is already registered" ||
      text == "The nick is (probably) not registered" || text == "Error registering") {
    return rootAnswer::refused;
  }
  if (text == "End of account list") return rootAnswer::accountListEnd;
  if (text == "New request: You're already connected to this server. Would you like to take over this session?") {
    return rootAnswer::takeOverQuestion;
  }
  if (text == "You've successfully taken over your old session") return rootAnswer::takenOver;
  return rootAnswer::other;
}

loginRefusal refusalOf(std::string_view text) {
  if (recogniseRootAnswer(text) != rootAnswer::refused) return loginRefusal::none;
  if (text == "Incorrect Password" || text == "Incorrect password") return loginRefusal::wrongPassword;
  if (text == "The nick is (probably) not registered") return loginRefusal::nickNotRegistered;
  if (text == "Nick is already registered") return loginRefusal::nickTaken;
  return loginRefusal::otherRefusal;
}

std::string refusalText(loginRefusal refusal, const std::string& nick) {
  switch (refusal) {
    case loginRefusal::none:
      return "";
    case loginRefusal::wrongPassword:
      return "The gateway refused the password for nick " + nick;
    case loginRefusal::nickNotRegistered:
      return "The nick " + nick + " is not registered on the gateway";
    case loginRefusal::nickTaken:
      return "The nick " + nick + " is already registered on the gateway";
    case loginRefusal::otherRefusal:
      return "The gateway refused nick " + nick;
    case loginRefusal::unusablePassword:
      return "The login file's password holds a control byte; type the password again";
  }
  return "";
}
