// The form of the user's own gateway nick: register a new nick, or log in to one the user has,
// with the reason of a refusal in red above the fields. Select opens a short choice in the
// prompt: register, log in, or quit.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "gateway/loginState.h"
#include "ui/accountForm.h"
#include "ui/textInputKit.h"
#include "ui/windowManager.h"

enum class nickFormMode { registerNick, logIn };

// What a frame of the form came to.
enum class nickFormStep {
  editing,    // the user is typing or choosing
  submitted,  // Enter on a filled password field: nick() and password() hold the details
  left,       // the user chose to quit
};

class loginForm {
 public:
  // A form for the gateway at host; its fields count windows and type with kit.
  loginForm(windowManager& windows, textInputKit& kit, std::string host, nickFormMode mode);
  loginForm(const loginForm&) = delete;
  loginForm& operator=(const loginForm&) = delete;

  // After a refused attempt with nick: the nick is typed in already, the reason of the refusal
  // stands in red above the fields, and a wrong password has the focus on the password field.
  void showRefusal(const std::string& nick, loginRefusal refusal);

  void show();
  void hide();
  nickFormStep handleInput(const padFrame& pad);

  // What the keys do: those of the fields, or of the menu while it is open.
  std::string keyHint() const;
  nickFormMode mode() const { return formMode; }
  bool choosing() const { return choiceOpen; }
  std::string nick() const;
  std::string password() const;
  const accountForm& fields() const { return form; }

  // The prompt of a form in mode for the gateway at host, without a refusal.
  static std::string promptText(nickFormMode mode, const std::string& host);

 private:
  enum class choiceRow : int32_t { registerNick, logIn, quit };
  static constexpr int32_t choiceRows = 3;

  void showPrompt();
  void openChoice();
  nickFormStep choose(const padFrame& pad);

  windowManager& windows;
  accountForm form;
  std::string host;
  nickFormMode formMode;
  loginRefusal refusal = loginRefusal::none;
  std::string reason;
  bool choiceOpen = false;
  choiceRow row = choiceRow::registerNick;
  // After the choice closes, the form takes input again once every button is up.
  bool waitForRelease = false;
};
