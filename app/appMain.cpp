// appMain: the start-up sequence that builds every screen and logs in, the main loop, and the
// clean-up at the end of the run.
#include "app/appMain.h"

#include <unistd.h>

#include <string>

#include "Plugins/Common/hostImports.h"
#include "app/defaultGateway.h"
#include "app/gatewayLogin.h"
#include "app/loginFile.h"
#include "app/mainLoop.h"
#include "gateway/bitlbee.h"
#include "graphics/drawable.h"
#include "graphics/renderList.h"
#include "platform/controller.h"
#include "platform/kernel.h"
#include "platform/trace.h"
#include "ui/accountsStatus.h"
#include "ui/chatInput.h"
#include "ui/contactsBox.h"
#include "ui/conversationPane.h"
#include "ui/linkBanner.h"
#include "ui/mainMenu.h"

namespace {
constexpr int hostAppValue = 2;
constexpr uint32_t chatColour = 0x000000FF;

// Every relative path of the run ("./pics/...", "./bitlbee.cfg", ...) is inside the plug-in folder.
void enterPluginFolder() {
  char folder[1024];
  if (getcwd(folder, sizeof folder) == nullptr) return;
  const std::string pluginFolder = std::string(folder) + "/APP_wembo";
  if (chdir(pluginFolder.c_str()) != 0) {
    platform::traceFormat("Cannot enter %s", pluginFolder.c_str());
  }
}

// What the start-up builds and the clean-up destroys (the windows and the gateway object stay).
struct ownedScreens {
  drawable* background = nullptr;
  accountsStatus* status = nullptr;
  linkBanner* banner = nullptr;
};

void destroyOwned(ownedScreens& owned) {
  drawable* items[] = {owned.banner, owned.status, currentMarker, owned.background};
  for (drawable* item : items) {
    if (item == nullptr) continue;
    removeFromRenderList(item);
    delete item;
  }
  owned = {};
  currentMarker = nullptr;
}

// The windows live until the module ends; they go when its start-up thread ends, before SDL stops
// (exit handlers run last-registered-first), so nothing the module made outlives it.
void deleteWindowsAtModuleEnd() {
  for (window* item : windowList) {
    removeFromRenderList(item);
    delete item;
  }
  windowList.clear();
}

void appendShownLater(window* item) {
  item->hide();
  addToRenderList(item);
  appendWindow(item);
}

// Returns whether the run goes on to the main loop.
bool logIn(bitlbee& gateway, conversationPane& pane, SDL_Joystick* joystick) {
  if (!loginFromFile(gateway, loginFile::defaultPath)) {
    const registrationResult result = registerFirstRun(gateway, pane.area(), joystick, defaultGatewayHost(),
                                                       gatewayPort, loginFile::defaultPath);
    if (result == registrationResult::abandoned) return false;
  }
  // A quit during the connect or the login wait ends the run before the main loop.
  if (platform::quitRequested()) return false;
  if (gateway.currentLoginState() == loginState::refused) {
    platform::traceLine("Failed to login to Bitlbee :(");
    return false;
  }
  if (gateway.currentLoginState() == loginState::loggedIn) platform::traceLine("Logged into Bitlbee!");
  return true;
}
}  // namespace

int appMain(void* /*argument*/) {
  hostAppStarted(hostAppValue);
  enterPluginFolder();
  initGraphics();  // a failure is reported there; the run goes on without a screen
  platform::registerModuleExitHandler(deleteWindowsAtModuleEnd);
  SDL_Joystick* joystick = platform::openController();

  ownedScreens owned;
  owned.background = new drawable("./pics/bg.png");
  addToRenderList(owned.background);
  refreshScreen();
  currentMarker = new drawable("./pics/current.png");

  // The one gateway object of the run, handed to the screens that talk to it. The windows outlive
  // it (they go at module end) but are not used once the run is over.
  bitlbee gateway;
  gateway.setScreenRedraw(refreshScreen);

  auto* contacts = new contactsBox(gateway, 385, 12, "./pics/select_chat.png");
  appendShownLater(contacts);

  owned.status = new accountsStatus();
  owned.status->setPosition(475, 238);
  // The conversation area and the new-message icon, on screen from here on.
  conversationPane pane;
  gateway.setConversationView(&pane);
  gateway.setAccountsListener(owned.status);
  addToRenderList(owned.status);
  // In the strip at the bottom, right of the menu hint: seen whatever window is current.
  owned.banner = new linkBanner();
  owned.banner->setPosition(130, 255);
  addToRenderList(owned.banner);
  gateway.setLinkListener(owned.banner);
  // Every blocking wait for the gateway ends at once when the user quits (window, signal, script).
  gateway.setStopCheck([] {
    platform::controllerRefresh();
    return platform::quitRequested();
  });

  appendShownLater(new chatInput(gateway, 79, 2, 234, chatColour));

  if (!logIn(gateway, pane, joystick)) {
    gateway.quit();
    hostAppFinished(hostAppValue);
    gateway.setLinkListener(nullptr);
    destroyOwned(owned);
    return 0;
  }

  gateway.setContactsView(contacts);
  refreshScreen();
  gateway.accountOn(-1);

  currentMarker->setPosition(378, 0);
  addToRenderList(currentMarker);

  menuIndex = static_cast<int>(windowList.size());
  auto* menu = new mainMenu(gateway);
  appendWindow(menu);
  addToRenderList(menu);
  menuReturnIndex = &menu->returnIndex;

  current = 0;
  mainLoop(joystick, [&gateway] { gateway.poll(); });

  refreshScreen();
  gateway.quit();
  hostAppFinished(hostAppValue);
  gateway.setLinkListener(nullptr);
  destroyOwned(owned);
  return 0;
}
