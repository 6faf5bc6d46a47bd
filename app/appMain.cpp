// appMain: the start-up sequence that builds every screen and logs in, the main loop, and the
// clean-up at the end of the run.
#include "app/appMain.h"

#include <functional>
#include <optional>
#include <string>

#include "app/certificatePrompt.h"
#include "app/defaultGateway.h"
#include "app/gatewayLogin.h"
#include "app/loginFile.h"
#include "app/mainLoop.h"
#include "app/mainScreens.h"
#include "app/memoryWatch.h"
#include "gateway/bitlbee.h"
#include "graphics/renderList.h"
#include "platform/controller.h"
#include "platform/kernel.h"
#include "platform/trace.h"
#include "platform/workingFolder.h"
#include "ui/windowManager.h"

namespace {
constexpr int hostAppValue = 2;

// Every relative path of the run ("./pics/...", "./bitlbee.cfg", ...) is inside the plug-in folder.
void enterPluginFolder() {
  const std::optional<std::string> folder = platform::workingFolder();
  if (!folder) return;
  const std::string pluginFolder = *folder + "/APP_wembo";
  if (!platform::enterFolder(pluginFolder)) {
    platform::traceFormat("Cannot enter %s", pluginFolder.c_str());
  }
}

void tellHost(void (*call)(int), int value) {
  if (call != nullptr) call(value);
}

// The form's target for a server word; a word that is no address (a build's default gateway
// misspelt) is taken as a host reached over TLS, so that nothing goes out in the clear.
nickFormTarget targetOf(const std::string& serverWord) {
  const std::optional<gatewayAddress> address = gatewayAddress::parse(serverWord);
  if (address) return {*address, serverWord, loginFile::defaultPath};
  return {gatewayAddress{serverWord, gatewayAddress::tlsPort, linkSecurity::tls}, serverWord, loginFile::defaultPath};
}

// Returns whether the run goes on to the main loop. The main loop's frames run while the gateway
// answers a login from the file, so the screens work meanwhile.
bool logIn(bitlbee& gateway, conversationPane& pane, windowManager& windows, textInputKit& inputKit,
           mainLoop& frames, const std::function<void(bool)>& showMainScreens,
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
        logInThroughForm(gateway, pane.area(), windows, inputKit, target, start, prompt);
    if (result == registrationResult::abandoned) return false;
  } else {
    const nickFormTarget target = targetOf(defaultGatewayHost());
    const registrationResult result =
        logInThroughForm(gateway, pane.area(), windows, inputKit, target, nickFormStart{}, prompt);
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
        logInThroughForm(gateway, pane.area(), windows, inputKit, target, start, prompt);
    if (result == registrationResult::abandoned) return false;
    if (platform::quitRequested()) return false;
  }
  if (gateway.currentLoginState() == loginState::loggedIn) {
    platform::traceLine("Logged into Bitlbee!");
    gateway.accountOn(-1);
  }
  return true;
}

// The run once the screens are up: the gateway polled each frame, the memory watched, the
// certificate question over every window, the login, then the main loop.
class running {
 public:
  running(bitlbee& gateway, windowManager& windows, mainScreens& screens)
      : gateway(gateway),
        windows(windows),
        screens(screens),
        memory([] { return static_cast<int64_t>(sceKernelTotalFreeMemSize()); },
               [this] { this->gateway.giveBackOldestHistory(); }, [this] { this->gateway.restoreHistoryBudget(); }),
        frames(windows, [this] {
          this->gateway.poll();
          memory.frame();
        }),
        prompt(gateway, windows) {
    frames.setOverlay([this](const padFrame& pad) { return prompt.takeFrame(pad); });
  }

  void run() {
    // The contacts screen current, its marker on: before the login from a file (the screens work
    // while the gateway answers), after the nick form otherwise.
    const auto showMainScreens = [this](bool shown) { screens.showMain(shown); };
    if (!logIn(gateway, screens.pane(), windows, screens.inputKit(), frames, showMainScreens, prompt)) return;
    showMainScreens(true);
    refreshScreen();
    platform::releaseFreeHeapPages();
    frames.run();
  }

 private:
  bitlbee& gateway;
  windowManager& windows;
  mainScreens& screens;
  memoryWatch memory;
  mainLoop frames;
  certificatePrompt prompt;
};

// The screens in the start-up's order: the background on screen first, the status strip before
// the chat line and its keyboard, the menu last.
void buildScreens(mainScreens& screens) {
  screens.addBackground();
  refreshScreen();
  screens.addContactsAndConversation();
  screens.addStatusStrip();
  screens.addChatLine();
  screens.addMenu();
}
}  // namespace

int appMain(const hostServices& host) {
  tellHost(host.appStarted, hostAppValue);
  enterPluginFolder();
  initGraphics();  // a failure is reported there; the run goes on without a screen
  platform::openController();

  // The windows go when appMain returns, before SDL stops; they outlive the one gateway object of
  // the run but are not used once the run is over.
  windowManager windows;
  bitlbee gateway;
  mainScreens screens(gateway, windows);
  buildScreens(screens);
  {
    running run(gateway, windows, screens);
    run.run();
    refreshScreen();
    gateway.quit();
    tellHost(host.appFinished, hostAppValue);
    screens.takeDown();
  }
  return 0;
}
