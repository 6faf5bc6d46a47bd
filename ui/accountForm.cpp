// The account form: focus moves between the two fields, submit, cancel and the shared background.
#include "ui/accountForm.h"

#include "gateway/bitlbee.h"
#include "graphics/drawable.h"
#include "platform/controller.h"
#include "platform/trace.h"

namespace {
constexpr uint32_t promptColour = 0x000000FF;
// Made by the first form and kept for the rest of the run, like the other fixed images.
drawable* formBackground = nullptr;
}  // namespace

accountForm::accountForm(bitlbee& gateway, windowManager& windows, textInputKit& kit, accountType type,
                         const wideText& prompt, int32_t backIndex)
    : accountForm(windows, kit, prompt, backIndex) {
  accountKind = type;
  this->gateway = &gateway;
}

accountForm::accountForm(windowManager& windows, textInputKit& kit, const wideText& prompt, int32_t backIndex)
    : returnIndex(backIndex) {
  if (formBackground == nullptr) {
    formBackground = new drawable("./pics/accc.png");
    formBackground->setPosition(2, 148);
  }
  promptLayout.addText(prompt, promptColour);
  promptArea = std::make_unique<textArea>(43, 3, &promptLayout);
  promptArea->setPosition(11, 168);
  userField = std::make_unique<formField>(windows, kit, 61, 203);
  userField->setIndex(0);
  passwordField = std::make_unique<formField>(windows, kit, 61, 223);
  passwordField->setIndex(1);
  passwordField->setMasked(true);
  changed = true;
  shown = false;
}

accountForm::~accountForm() = default;

bool accountForm::needsRedraw() {
  if (userField->needsRedraw() || passwordField->needsRedraw()) return true;
  return changed;
}

void accountForm::draw() {
  if (!shown) return;
  platform::traceLine("redrawing AC");
  formBackground->draw();
  promptArea->draw();
  userField->draw();
  passwordField->draw();
}

void accountForm::focusField(int32_t field) {
  formField* gaining = field == 0 ? userField.get() : passwordField.get();
  formField* losing = field == 0 ? passwordField.get() : userField.get();
  gaining->show();
  losing->hide();
  focus = field;
}

int32_t accountForm::handleInput(SDL_Joystick* joystick) {
  if (waitRelease) {
    if (platform::controllerButton(joystick, padButton::cross)) return index;
    waitRelease = false;
  }
  changed = false;
  formField* focused = focus == 0 ? userField.get() : passwordField.get();
  const int32_t result = focused->handleInput(joystick);
  if (focused->dirty) changed = true;
  if (result == focus) return index;
  switch (result) {
    case 1:
      focusField(1);
      return index;
    case 2:
      if (gateway != nullptr && accountKind) {
        gateway->addAccount(*accountKind, userField->getText(), passwordField->getText());
      }
      return returnIndex;
    case 0:
      focusField(0);
      return index;
    default:
      return returnIndex;
  }
}

void accountForm::show() {
  waitRelease = true;
  window::show();
  userField->show();
}

void accountForm::hide() {
  window::hide();
  userField->hide();
  passwordField->hide();
}
