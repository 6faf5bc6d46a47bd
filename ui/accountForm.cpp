// The account form: focus moves between the two fields, submit, cancel and the shared background.
#include "ui/accountForm.h"

#include "gateway/bitlbee.h"
#include "graphics/compactImage.h"
#include "text/textConversions.h"
#include "platform/trace.h"

namespace {
constexpr uint32_t promptColour = 0x000000FF;
constexpr uint32_t refusedColour = 0xC00000FF;
// Made by the first form that needs one and kept for the rest of the run, like the other fixed
// images; the XMPP form has a third field and so a taller background.
drawable* formBackground = nullptr;
drawable* xmppFormBackground = nullptr;

// Each pointer gets its image only once, placed at (2,148); it is never freed and is shared by
// every later form of the same kind.
drawable* sharedBackground(drawable*& image, const char* path) {
  if (image == nullptr) {
    image = new compactImage(path);
    image->setPosition(2, 148);
  }
  return image;
}
}  // namespace

accountForm::accountForm(bitlbee& gateway, windowManager& windows, textInputKit& kit, accountType type,
                         const wideText& prompt, windowName returnTo)
    : accountForm(windows, kit, prompt) {
  this->returnTo = returnTo;
  accountKind = type;
  this->gateway = &gateway;
  // These networks name their users by address (user@domain); AIM and ICQ by name and number.
  userField->setAddress(type == accountType::xmpp || type == accountType::msn || type == accountType::gtalk);
  if (type == accountType::xmpp) {
    background = sharedBackground(xmppFormBackground, "./pics/accx.png");
    serverField = std::make_unique<formField>(windows, kit, 61, 243);
    serverField->setOptional(true);
  }
}

// This form gets no gateway and no accountKind, so submit reports success without sending
// anything.
accountForm::accountForm(windowManager& windows, textInputKit& kit, const wideText& prompt) : kit(kit) {
  background = sharedBackground(formBackground, "./pics/accc.png");
  promptArea = std::make_unique<textArea>(43, 3, &promptLayout);
  setPrompt({textRun{prompt, promptColour}});
  promptArea->setPosition(11, 168);
  userField = std::make_unique<formField>(windows, kit, 61, 203);
  passwordField = std::make_unique<formField>(windows, kit, 61, 223);
  passwordField->setMasked(true);
  // Starts changed so the first frame after showing draws everything.
  changed = true;
  shown = false;
}

accountForm::~accountForm() = default;

// While the form is shown, or while any part needs a redraw, the whole screen is reported;
// otherwise the rectangle is empty.
SDL_Rect accountForm::changedArea() { return shown || needsRedraw() ? screenRect : SDL_Rect{0, 0, 0, 0}; }

bool accountForm::needsRedraw() {
  if (userField->needsRedraw() || passwordField->needsRedraw()) return true;
  if (serverField && serverField->needsRedraw()) return true;
  return changed;
}

bool accountForm::onlyBlinks() {
  // Any dirty field or a form-level change rules out a blink-only update.
  if (changed || userField->dirty || passwordField->dirty) return false;
  formField* focused = focus == 0 ? userField.get() : passwordField.get();
  return focused->onlyBlinks();
}

void accountForm::draw() {
  if (!shown) return;
  platform::traceLine("redrawing AC");
  background->draw();
  promptArea->draw();
  userField->draw();
  passwordField->draw();
  if (serverField) serverField->draw();
}

// Any index other than 0 or 1 gives the server field, which is null on non-XMPP forms; focusOn
// guards against that null.
formField* accountForm::fieldAt(int32_t field) const {
  if (field == 0) return userField.get();
  if (field == 1) return passwordField.get();
  return serverField.get();
}

// The old field is hidden before the new one is shown, so only one field is shown at a time.
void accountForm::focusField(int32_t field) {
  fieldAt(focus)->hide();
  fieldAt(field)->show();
  focus = field;
}

void accountForm::fixAccount(size_t accountIndex, const wideText& address) {
  // Only the address is preset; the password field keeps whatever it holds, and submit then calls
  // fixXmppAccount instead of addXmppAccount.
  fixing = accountIndex;
  userField->setText(address);
  setPrompt({textRun{fromUtf8("New details for this XMPP account: the\n"
                              "address, the password again, the server\nonly if not the domain (host[:port])"),
                     promptColour}});
}

bool accountForm::submit() {
  // A form without a gateway or a kind counts as submitted, so step returns submitted and the
  // owner reads the fields itself.
  if (gateway == nullptr || !accountKind) return true;
  if (*accountKind != accountType::xmpp) {
    // Adds of other kinds always count as taken; any refusal of them does not reach the form.
    gateway->addAccount(*accountKind, userField->getText(), passwordField->getText());
    return true;
  }
  // serverField exists here because the constructor creates it for every XMPP form.
  const bool taken = fixing ? gateway->fixXmppAccount(*fixing, userField->getText(), passwordField->getText(),
                                                      serverField->getText())
                            : gateway->addXmppAccount(userField->getText(), passwordField->getText(),
                                                      serverField->getText());
  // On a refusal the typed values stay and only the prompt changes, in red.
  if (!taken) {
    setPrompt({textRun{fromUtf8("Not sent: the gateway cannot take these as\n"
                                "typed. Address like you@example.org; server\nhost or host:port."),
                       refusedColour}});
  }
  return taken;
}

windowName accountForm::handleInput(const padFrame& pad) {
  switch (step(pad)) {
    case formStep::editing:
      return name;
    case formStep::submitted:
      // An account form is done with the menu too: the contacts show, where the log-in appears.
      return windowName::contacts;
    case formStep::left:
      break;
  }
  // Select: leave without adding.
  return returnTo;
}

formStep accountForm::step(const padFrame& pad) {
  // Frames are swallowed while cross is still held from the press that opened the form, so that
  // press neither types nor submits; on the first frame after release the input goes through.
  if (waitRelease) {
    if (pad.held(padButton::cross)) return formStep::editing;
    waitRelease = false;
  }
  // changed is reset every frame and set again only by a dirty field, a focus move or a new
  // prompt.
  changed = false;
  formField* focused = fieldAt(focus);
  // The per-frame flags are cleared before the field handles input, so only this frame's presses
  // are read.
  focused->movedOn = false;
  focused->selectPressed = false;
  focused->startPressed = false;
  focused->handleInput(pad);
  if (focused->dirty) changed = true;
  if (focused->selectPressed) return formStep::left;
  // Enter on the last field submits: index 2 when there is a server field, else 1.
  const int32_t lastField = serverField ? 2 : 1;
  if (focused->movedOn && focus == lastField) {
    // Refused at once: the form stays with what was typed, says why and goes back to the address.
    if (!submit()) {
      // focusOn also sets changed, so the refusal prompt and the focus move are drawn.
      focusOn(0);
      return formStep::editing;
    }
    return formStep::submitted;
  }
  if (focused->movedOn) {
    focusField(focus + 1);
  } else if (focused->startPressed && focus != 0) {
    focusField(0);
  }
  return formStep::editing;
}

std::string accountForm::keyHint() const {
  // The XMPP form gets an empty hint.
  if (serverField) return {};
  std::string hint = std::string(kit.enterKeyName()) + "/Return: next field";
  hint += accountKind ? " · SELECT: leave" : " · SELECT: menu";
  hint += kit.kind() == keyboardKind::chord ? " · R: chart" : " · UP: delete";
  return hint;
}

void accountForm::show() {
  // Each showing waits again for cross to be released.
  waitRelease = true;
  window::show();
  fieldAt(focus)->show();
}

void accountForm::focusOn(int32_t field) {
  // Nothing happens for the field already focused or for a field that does not exist (2 on a
  // non-XMPP form).
  if (field == focus || fieldAt(field) == nullptr) return;
  focusField(field);
  changed = true;
}

void accountForm::setPrompt(const std::vector<textRun>& runs) {
  promptLayout.clear();
  for (const textRun& run : runs) promptLayout.addText(run.text, run.colour);
  promptArea->layoutChanged();
  changed = true;
}

void accountForm::hide() {
  window::hide();
  userField->hide();
  passwordField->hide();
  if (serverField) serverField->hide();
}
