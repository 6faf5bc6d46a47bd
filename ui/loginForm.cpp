// The gateway nick form: its prompts, the refusal in red, and the choice that select opens.
#include "ui/loginForm.h"

#include <utility>
#include <vector>

#include "gateway/bitlbee.h"
#include "gateway/rootAnswer.h"
#include "platform/trace.h"
#include "text/textConversions.h"

namespace {

constexpr uint32_t promptColour = 0x000000FF;
constexpr uint32_t chosenColour = 0x163C9DFF;

// The choice acts on a button going down: up and down move, these take the row, select goes back.
constexpr padButtons takeButtons{padButton::cross, padButton::start, padButton::enter};
constexpr padButtons choiceButtons{padButton::up,    padButton::down,  padButton::cross,
                                   padButton::start, padButton::enter, padButton::select};
}  // namespace

loginForm::loginForm(windowManager& windows, textInputKit& kit, std::string host, nickFormMode mode)
    : windows(windows),
      form(windows, kit, fromUtf8(promptText(mode, host))),
      host(std::move(host)),
      formMode(mode) {}

std::string loginForm::promptText(nickFormMode mode, const std::string& host) {
  if (mode == nickFormMode::registerNick) {
    return "No bitlbee account found, Lets create one.\nWEMBO uses the " + host + " server.\nThanks bitlbee crew :)";
  }
  return "Log in to a nick you have on the gateway:\ntype the nick, then its password.\nSELECT: menu (register a new nick, quit)";
}

void loginForm::showRefusal(const std::string& nick, loginRefusal refusal) {
  this->refusal = refusal;
  reason = refusalText(refusal, nick);
  form.userField->setText(fromUtf8(nick));
  // A wrong password is fixed in the password field; any other refusal is about the nick.
  if (refusal == loginRefusal::wrongPassword || refusal == loginRefusal::unusablePassword) form.focusOn(1);
  showPrompt();
}

std::string loginForm::keyHint() const {
  return choiceOpen ? "UP/DOWN: choose · CROSS/START: take · SELECT: back" : form.keyHint();
}

void loginForm::showPrompt() {
  // The strip says what the keys do now; the prompt's change redraws it with the screen.
  windows.showKeyHint(keyHint());
  if (choiceOpen) {
    const char* const labels[choiceRows] = {"Register a new nick", "Log in to a nick you have", "Quit"};
    std::vector<textRun> runs;
    for (int32_t i = 0; i < choiceRows; ++i) {
      const bool chosen = i == static_cast<int32_t>(row);
      // The layout drops spaces at the start of a line: only the chosen row has a mark.
      const std::string line = std::string(chosen ? "> " : "") + labels[i] + (i + 1 < choiceRows ? "\n" : "");
      runs.push_back(textRun{fromUtf8(line), chosen ? chosenColour : promptColour});
    }
    form.setPrompt(runs);
    return;
  }
  if (reason.empty()) {
    form.setPrompt({textRun{fromUtf8(promptText(formMode, host)), promptColour}});
    return;
  }
  const char* hint = "Try again, or SELECT: menu";
  if (refusal == loginRefusal::wrongPassword) hint = "Type the password again, or SELECT: menu";
  if (refusal == loginRefusal::nickNotRegistered) hint = "Fix the nick, or SELECT: menu to register";
  if (refusal == loginRefusal::nickTaken) hint = "Type another nick, or SELECT: menu";
  form.setPrompt({textRun{fromUtf8(reason + "\n"), bitlbee::red}, textRun{fromUtf8(hint), promptColour}});
}

void loginForm::show() {
  form.show();
  showPrompt();
}

void loginForm::hide() { form.hide(); }

std::string loginForm::nick() const { return toNarrow(form.userField->getText()); }

std::string loginForm::password() const { return toNarrow(form.passwordField->getText()); }

void loginForm::openChoice() {
  choiceOpen = true;
  // The row offered first is the other way in.
  row = formMode == nickFormMode::registerNick ? choiceRow::logIn : choiceRow::registerNick;
  platform::traceLine("Login form: choice opened");
  showPrompt();
}

nickFormStep loginForm::choose(const padFrame& pad) {
  // The select that opened the choice is still down: it went down the frame before.
  if (pad.pressed(padButton::up) || pad.pressed(padButton::down)) {
    const int32_t step = pad.pressed(padButton::up) ? choiceRows - 1 : 1;
    row = static_cast<choiceRow>((static_cast<int32_t>(row) + step) % choiceRows);
    showPrompt();
    return nickFormStep::editing;
  }
  if (pad.pressedFromRest(takeButtons)) {
    if (row == choiceRow::quit) return nickFormStep::left;
    const nickFormMode chosen = row == choiceRow::logIn ? nickFormMode::logIn : nickFormMode::registerNick;
    if (chosen != formMode) {
      // The refusal was about the other way in.
      reason.clear();
      refusal = loginRefusal::none;
    }
    formMode = chosen;
  } else if (!pad.pressed(padButton::select)) {
    return nickFormStep::editing;
  }
  choiceOpen = false;
  waitForRelease = true;
  platform::traceLine(formMode == nickFormMode::logIn ? "Login form: log in to a nick" : "Login form: register a nick");
  showPrompt();
  return nickFormStep::editing;
}

nickFormStep loginForm::handleInput(const padFrame& pad) {
  if (choiceOpen) return choose(pad);
  if (waitForRelease) {
    if (pad.anyHeld(choiceButtons)) return nickFormStep::editing;
    waitForRelease = false;
  }
  const formStep next = form.step(pad);
  if (next == formStep::submitted) return nickFormStep::submitted;
  if (next == formStep::left) openChoice();
  return nickFormStep::editing;
}
