// The main menu: wrapping rows, account forms on activation, quit, and the way back.
#include "ui/mainMenu.h"

#include "gateway/imServers.h"
#include "text/textConversions.h"
#include "ui/accountForm.h"

namespace {
// An example address on the MSN mail domain, so the user sees that the whole address is wanted.
constexpr const char* msnExampleAddress = "someone@hotmail.com";
}  // namespace

mainMenu::mainMenu(bitlbee& gateway, windowManager& windows, textInputKit& kit)
    : listWindow(windows), gateway(gateway), kit(kit) {
  initList(20, 172, 12, 0, "./pics/selected.png");
  menuImage = std::make_unique<drawable>("./pics/menu.png");
  menuImage->setPosition(1, 146);
}

mainMenu::~mainMenu() = default;

void mainMenu::draw() {
  dirty = false;
  if (!shown) return;
  menuImage->draw();
  listWindow::draw();
}

int32_t mainMenu::onMove() {
  if (selected < 0) selected = rowCount - 1;
  if (selected >= rowCount) selected = 0;
  return index;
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

int32_t mainMenu::onActivate() {
  if (selected == quitRow) return -1;
  if (selected < 0 || selected >= quitRow) return index;
  // The rows above quit name the networks in the order of accountType.
  const auto type = static_cast<accountType>(selected);
  windows.append(std::make_unique<accountForm>(gateway, windows, kit, type, fromUtf8(promptText(type)), index));
  return index + 1;
}

int32_t mainMenu::onBack() {
  windows.setLatch(true);
  return returnIndex;
}
