// A two-field form under a short prompt (three for XMPP: the server): adds an IM account, or
// registers a new gateway nick.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gateway/accountAddCommand.h"
#include "text/textLayout.h"
#include "text/wideText.h"
#include "ui/formField.h"
#include "ui/textArea.h"
#include "ui/window.h"
#include "ui/windowManager.h"

class bitlbee;
class drawable;

// What a frame did to a form: the user types on, submitted the values, or pressed select.
enum class formStep { editing, submitted, left };

class accountForm : public window {
 public:
  // A form that adds an account of type through gateway when submitted (the contacts then show);
  // select leaves for returnTo. Its fields count windows and type with kit.
  accountForm(bitlbee& gateway, windowManager& windows, textInputKit& kit, accountType type,
              const wideText& prompt, windowName returnTo);
  // The form of a gateway nick (log in or register), no window of the main loop: its owner takes
  // each frame's step and reads the fields.
  accountForm(windowManager& windows, textInputKit& kit, const wideText& prompt);
  ~accountForm() override;

  bool needsRedraw() override;
  // The whole screen while shown: the form's fields blink and its keyboard changes within it.
  SDL_Rect changedArea() override;
  // Nothing changed but the focused field's cursor blink.
  bool onlyBlinks() override;
  // Background, prompt and both fields ("redrawing AC"), only while shown.
  void draw() override;
  windowName handleInput(const padFrame& pad) override;
  // The frame's buttons to the focused field: Enter on a filled field moves on, from the last one
  // it submits; start goes back to the first field.
  formStep step(const padFrame& pad);
  // Waits for cross to be released before taking input; shows the focused field (the user field
  // unless focusOn chose another).
  void show() override;
  void hide() override;
  // Makes an XMPP form fix the gateway's account at accountIndex instead of adding one: the
  // address field starts with address, the password empty.
  void fixAccount(size_t accountIndex, const wideText& address);
  // Moves the focus to field (0 user, 1 password, 2 server) of a shown form.
  void focusOn(int32_t field);
  // Replaces the prompt with runs of text, each in its colour (a run ends its lines with '\n').
  void setPrompt(const std::vector<textRun>& runs);
  // The keys of the keyboard in use and what select does (leave an account form, open the menu
  // of a gateway nick form); none on the XMPP form, whose third field covers the strip.
  std::string keyHint() const override;

  std::unique_ptr<formField> userField;
  std::unique_ptr<formField> passwordField;
  // The XMPP form's third, optional field: the server to connect to; null on other forms.
  std::unique_ptr<formField> serverField;
  bool changed = true;
  // The network of the account it adds; none for the registration form.
  std::optional<accountType> accountKind;
  // 0: the user field has the focus; 1: the password field; 2: the server field.
  int32_t focus = 0;
  // Where select leaves an account form for.
  windowName returnTo = windowName::menu;
  textLayout promptLayout{43, 3};
  std::unique_ptr<textArea> promptArea;
  bool waitRelease = false;

 private:
  void focusField(int32_t field);
  formField* fieldAt(int32_t field) const;
  // False when the gateway object refused the values at once (the form then stays as typed).
  bool submit();

  // Null for the registration form.
  bitlbee* gateway = nullptr;
  std::optional<size_t> fixing;
  drawable* background = nullptr;
  textInputKit& kit;
};
