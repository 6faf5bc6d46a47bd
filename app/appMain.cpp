// appMain: the start-up sequence that builds every screen and logs in, the main loop, and the
// clean-up at the end of the run.
#include "app/appMain.h"

#include "app/certificatePrompt.h"
#include "ui/linkLock.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/defaultGateway.h"
#include "app/gatewayLogin.h"
#include "app/loginFile.h"
#include "app/mainLoop.h"
#include "app/memoryWatch.h"
#include "gateway/bitlbee.h"
#include "graphics/compactImage.h"
#include "graphics/drawable.h"
#include "graphics/renderList.h"
#include "keyboards/keyboardChoice.h"
#include "platform/controller.h"
#include "platform/kernel.h"
#include "platform/trace.h"
#include "platform/workingFolder.h"
#include "ui/accountsStatus.h"
#include "ui/chatInput.h"
#include "ui/contactsBox.h"
#include "ui/conversationPane.h"
#include "ui/keyHintLine.h"
#include "ui/linkBanner.h"
#include "ui/mainMenu.h"
#include "ui/textInputKit.h"
#include "ui/windowManager.h"

namespace {
constexpr int hostAppValue = 2;
constexpr uint32_t chatColour = 0x000000FF;

// Every relative path of the run ("./pics/...", "./bitlbee.cfg", ...) is inside the plug-in folder.
void enterPluginFolder() {
  const std::optional<std::string> folder = platform::workingFolder();
  if (!folder) return;
  const std::string pluginFolder = *folder + "/APP_wembo";
  if (!platform::enterFolder(pluginFolder)) {
    platform::traceFormat("Cannot enter %s", pluginFolder.c_str());
  }
}

// What the start-up builds and the clean-up destroys (the gateway object stays).
struct ownedScreens {
  drawable* background = nullptr;
  accountsStatus* status = nullptr;
  drawable* currentMarker = nullptr;
  linkBanner* banner = nullptr;
  keyHintLine* hints = nullptr;
  linkLock* lock = nullptr;
};

void destroyOwned(ownedScreens& owned, windowManager& windows) {
  windows.setKeyHintLine(nullptr);
  drawable* items[] = {owned.lock, owned.hints, owned.banner, owned.status, owned.currentMarker, owned.background};
  for (drawable* item : items) {
    if (item == nullptr) continue;
    removeFromRenderList(item);
    delete item;
  }
  owned = {};
}

// The windows of the run; they go when appMain returns, before SDL stops.
template <typename shown>
shown& appendShownLater(windowManager& windows, std::unique_ptr<shown> item) {
  shown& kept = *item;
  kept.hide();
  addToRenderList(&kept);
  windows.append(std::move(item));
  return kept;
}

void tellHost(void (*call)(int), int value) {
  if (call != nullptr) call(value);
}

// Returns whether the run goes on to the main loop. The main loop's frames run while the gateway
// answers a login from the file, so the screens work meanwhile.
// The form's target for a server word; a word that is no address (a build's default gateway
// misspelt) is taken as a host reached over TLS, so that nothing goes out in the clear.
nickFormTarget targetOf(const std::string& serverWord) {
  const std::optional<gatewayAddress> address = gatewayAddress::parse(serverWord);
  if (address) return {*address, serverWord, loginFile::defaultPath};
  return {gatewayAddress{serverWord, gatewayAddress::tlsPort, linkSecurity::tls}, serverWord, loginFile::defaultPath};
}

bool logIn(bitlbee& gateway, conversationPane& pane, windowManager& windows, textInputKit& inputKit,
           SDL_Joystick* joystick, mainLoop& frames, const std::function<void(bool)>& showMainScreens,
           certificatePrompt& prompt) {
  const auto mainFrame = [&frames] { return frames.runFrame(); };
  loginDetails refused;
  if (loginFromFile(gateway, loginFile::defaultPath, &refused)) {
    showMainScreens(true);
    if (!framesUntilAttemptEnds(gateway, mainFrame)) return false;
  } else if (!refused.nick.empty()) {
    // The file's password would not reach the gateway as written: the form to log in to its nick
    // says so, and the password typed there replaces the file's after a login that succeeded.
    const nickFormTarget target = targetOf(refused.server);
    const nickFormStart start{nickFormMode::logIn, refused.nick, loginRefusal::unusablePassword};
    const registrationResult result =
        logInThroughForm(gateway, pane.area(), windows, inputKit, joystick, target, start, prompt);
    if (result == registrationResult::abandoned) return false;
  } else {
    const nickFormTarget target = targetOf(defaultGatewayHost());
    const registrationResult result =
        logInThroughForm(gateway, pane.area(), windows, inputKit, joystick, target, nickFormStart{}, prompt);
    if (result == registrationResult::abandoned) return false;
  }
  if (platform::quitRequested()) return false;
  if (gateway.currentLoginState() == loginState::refused) {
    platform::traceLine("Failed to login to Bitlbee :(");
    // The gateway itself said no: the user may fix the details on the form, or leave, which ends
    // the run as the refusal did.
    const std::optional<loginDetails> details = loginFile::read(loginFile::defaultPath);
    if (gateway.lastRefusal() == loginRefusal::none || !details) return false;
    showMainScreens(false);  // the form takes the screen
    const nickFormTarget target = targetOf(details->server);
    const nickFormStart start{nickFormMode::logIn, details->nick, gateway.lastRefusal()};
    const registrationResult result =
        logInThroughForm(gateway, pane.area(), windows, inputKit, joystick, target, start, prompt);
    if (result == registrationResult::abandoned) return false;
    if (platform::quitRequested()) return false;
  }
  if (gateway.currentLoginState() == loginState::loggedIn) {
    platform::traceLine("Logged into Bitlbee!");
    gateway.accountOn(-1);
  }
  return true;
}
}  // namespace

int appMain(const hostServices& host) {
  tellHost(host.appStarted, hostAppValue);
  enterPluginFolder();
  initGraphics();  // a failure is reported there; the run goes on without a screen
  SDL_Joystick* joystick = platform::openController();

  windowManager windows;
  ownedScreens owned;
  owned.background = new compactImage("./pics/bg.png");
  addToRenderList(owned.background);
  refreshScreen();
  owned.currentMarker = new drawable("./pics/current.png");

  // The one gateway object of the run, handed to the screens that talk to it. The windows outlive
  // it (they go last, when appMain returns) but are not used once the run is over.
  bitlbee gateway;

  contactsBox& contacts = appendShownLater(
      windows, std::make_unique<contactsBox>(gateway, windows, 385, 12, "./pics/select_chat.png"));

  owned.status = new accountsStatus();
  owned.status->setPosition(475, 238);
  // The conversation area and the new-message icon, on screen from here on.
  conversationPane pane;
  gateway.setConversationView(&pane);
  contacts.setPager(&pane);
  gateway.setAccountsListener(owned.status);
  addToRenderList(owned.status);
  // In the strip at the bottom, right of the menu hint: seen whatever window is current.
  owned.banner = new linkBanner();
  owned.banner->setPosition(130, 255);
  addToRenderList(owned.banner);
  gateway.setLinkListener(owned.banner);
  // Left of it in the same strip, giving way to it: what the keys do on the current window.
  owned.hints = new keyHintLine(owned.banner);
  owned.hints->setPosition(52, 255);
  addToRenderList(owned.hints);
  // The note about an account that is off takes the hint's place.
  owned.status->placeNote(52, 255);
  owned.hints->giveWayTo(owned.status);
  windows.setKeyHintLine(owned.hints);
  // Right of the hint in the strip: whether the link to the gateway is encrypted.
  owned.lock = new linkLock();
  owned.lock->setPosition(413, 255);
  addToRenderList(owned.lock);
  gateway.addSecurityListener(owned.lock);

  const keyboardKind keyboardChoice = keyboardKindOf(readChoiceWord(keyboardChoicePath));
  textInputKit inputKit(makeKeyboard(keyboardChoice), keyboardChoice);
  appendShownLater(windows, std::make_unique<chatInput>(gateway, windows, inputKit, 79, 2, 234, chatColour));

  gateway.setContactsView(&contacts);

  auto menu = std::make_unique<mainMenu>(gateway, windows, inputKit);
  addToRenderList(menu.get());
  int32_t& menuReturnIndex = menu->returnIndex;
  windows.append(std::move(menu));
  windows.markMenu(&menuReturnIndex);

  memoryWatch memory([] { return static_cast<int64_t>(sceKernelTotalFreeMemSize()); },
                     [&gateway] { gateway.giveBackOldestHistory(); }, [&gateway] { gateway.restoreHistoryBudget(); });
  mainLoop frames(windows, joystick, [&gateway, &memory] {
    gateway.poll();
    memory.frame();
  });
  // A certificate the gateway could not be trusted with comes up over every window.
  certificatePrompt prompt(gateway, windows);
  frames.setOverlay([&prompt](SDL_Joystick* pad) { return prompt.takeFrame(pad); });
  // The contacts screen current, its marker on: before the login from a file (the screens work
  // while the gateway answers), after the nick form otherwise.
  bool mainScreensShown = false;
  const auto showMainScreens = [&](bool shown) {
    if (mainScreensShown == shown) return;
    mainScreensShown = shown;
    if (!shown) {
      removeFromRenderList(owned.currentMarker);
      windows.setCurrentMarker(nullptr);
      return;
    }
    owned.currentMarker->setPosition(378, 0);
    addToRenderList(owned.currentMarker);
    windows.setCurrentMarker(owned.currentMarker);
    windows.setCurrent(0);
    windows.refreshKeyHint();
  };
  if (logIn(gateway, pane, windows, inputKit, joystick, frames, showMainScreens, prompt)) {
    showMainScreens(true);
    refreshScreen();
    platform::releaseFreeHeapPages();
    frames.run();
  }

  refreshScreen();
  gateway.quit();
  tellHost(host.appFinished, hostAppValue);
  gateway.setLinkListener(nullptr);
  gateway.removeSecurityListener(owned.lock);
  destroyOwned(owned, windows);
  return 0;
}
