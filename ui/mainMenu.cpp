// The main menu: wrapping rows, account forms and the keyboard switch on activation, quit, and the
// way back.
#include "ui/mainMenu.h"

#include <utility>

#include "gateway/imServers.h"
#include "keyboards/keyboardChoice.h"
#include "platform/trace.h"
#include "text/textConversions.h"
#include "gateway/bitlbee.h"
#include "ui/accountActions.h"
#include "ui/accountForm.h"

namespace {
// An example address on the MSN mail domain, so the user sees that the whole address is wanted.
constexpr const char* msnExampleAddress = "someone@hotmail.com";
constexpr int32_t firstRowX = 20, firstRowY = 148, rowStep = 12;
// Where the keyboard row's choice starts, right of the label the menu image carries.
constexpr int32_t choiceX = 85;
}  // namespace

mainMenu::mainMenu(bitlbee& gateway, windowManager& windows, textInputKit& kit)
    : listWindow(windows), gateway(gateway), kit(kit) {
  initList(firstRowX, firstRowY, rowStep, openingRow, "./pics/selected.png");
  menuImage = std::make_unique<drawable>("./pics/menu.png");
  menuImage->setPosition(1, 122);
  const char* const choicePaths[] = {"./pics/menu_grid.png", "./pics/menu_chord.png"};
  for (int kind = 0; kind < 2; ++kind) {
    choiceImages[kind] = std::make_unique<drawable>(choicePaths[kind]);
    choiceImages[kind]->setPosition(static_cast<Sint16>(choiceX), static_cast<Sint16>(firstRowY - 3 + keyboardRow * rowStep));
  }
}

mainMenu::~mainMenu() = default;

void mainMenu::draw() {
  dirty = false;
  if (!shown) return;
  menuImage->draw();
  choiceImages[kit.kind() == keyboardKind::chord ? 1 : 0]->draw();
  listWindow::draw();
}

windowName mainMenu::onMove() {
  if (selected < 0) selected = rowCount - 1;
  if (selected >= rowCount) selected = 0;
  return name;
}

std::string mainMenu::promptText(accountType type) {
  switch (type) {
    case accountType::aim:
      return "Enter details for your AIM Account";
    case accountType::icq:
      return "Enter details for your ICQ Account\nYour username is your ICQ number";
    case accountType::msn:
      return std::string("Enter details for your MSN Account\nFull email address, like: ") +
             msnExampleAddress;
    case accountType::gtalk:
      return std::string("Enter details for your GTalk Account\nYou do not need to add '@") +
             gtalkMailDomain + "'.\nIt is done automatically.";
    case accountType::yahoo:
      return "Enter details for your Yahoo Account";
    case accountType::xmpp:
      return "Enter details for your XMPP Account\nAddress like you@example.org. Server only\nif not the domain: host or host:port";
    default:
      return "";
  }
}

void mainMenu::switchKeyboard() {
  const keyboardKind next = otherKeyboard(kit.kind());
  kit.setKeyboard(makeKeyboard(next), next);
  platform::traceFormat("Keyboard: %s", keyboardName(next));
  // A choice that cannot be written still holds for this run; the trace says why it will not last.
  writeKeyboardChoice(keyboardChoicePath, next);
}

windowName mainMenu::onActivate() {
  if (selected == quitRow) return windowName::quit;
  if (selected == keyboardRow) {
    switchKeyboard();
    return name;
  }
  if (selected < 0 || selected >= keyboardRow) return name;
  // The rows above the keyboard row name the networks in the order of accountType.
  const auto type = static_cast<accountType>(selected);
  windows.append(std::make_unique<accountForm>(gateway, windows, kit, type, fromUtf8(promptText(type)), name));
  return windowName::overMenu;
}

windowName mainMenu::handleInput(const padFrame& pad) {
  if (const std::optional<size_t> account = std::exchange(fixRequest, std::nullopt)) {
    if (*account < gateway.accounts().size()) {
      auto form = std::make_unique<accountForm>(gateway, windows, kit, accountType::xmpp,
                                                fromUtf8(promptText(accountType::xmpp)), name);
      form->fixAccount(*account, fromUtf8(gateway.accounts()[*account].name));
      windows.append(std::move(form));
      return windowName::overMenu;
    }
  }
  if (pad.pressed(padButton::r)) {
    // Each R goes on to the next account that needs care, so that every one of them can be reached.
    if (const std::optional<size_t> account = accountActions::accountNeedingCare(gateway.accounts(), lastCaredFor)) {
      lastCaredFor = account;
      windows.append(std::make_unique<accountActions>(gateway, windows, *account, name, fixRequest));
      return windowName::overMenu;
    }
  }
  return listWindow::handleInput(pad);
}

std::string mainMenu::keyHint() const {
  if (accountActions::accountNeedingCare(gateway.accounts())) {
    return "UP/DOWN: choose · CROSS: take · SELECT: back · R: account";
  }
  return "UP/DOWN: choose · CROSS/START: take · SELECT: back";
}

windowName mainMenu::onBack() { return returnTo; }
