// The login file read at start-up and the first-run registration loop around the form.
#include "app/gatewayLogin.h"

#include <memory>

#include "app/defaultGateway.h"
#include "app/frameLoop.h"
#include "app/loginFile.h"
#include "gateway/bitlbee.h"
#include "graphics/renderList.h"
#include "text/textConversions.h"
#include "platform/controller.h"
#include "platform/trace.h"
#include "ui/accountForm.h"
#include "ui/textArea.h"

bool loginFromFile(bitlbee& gateway, const std::string& path) {
  const std::optional<loginDetails> details = loginFile::read(path);
  if (!details) return false;
  platform::traceLine("Loading...");
  // A link that is lost later is logged in to again with the same details.
  gateway.keepLoggedIn(details->server, gatewayPort, details->nick, details->password);
  gateway.login(details->server, gatewayPort, details->nick, details->password);
  return true;
}

std::string registrationPrompt(const std::string& host) {
  return "No bitlbee account found, Lets create one.\nWEMBO uses the " + host + " server.\nThanks bitlbee crew :)";
}

namespace {
// The form's own index while the user edits; the index it returns when submitted.
constexpr int32_t formIndex = 0;
constexpr int32_t submittedIndex = 1;

// Shows a fresh form and runs frames until it is submitted; null when the run is to end first.
std::unique_ptr<accountForm> filledInForm(bitlbee& gateway, windowManager& windows, textInputKit& inputKit,
                                          SDL_Joystick* joystick, const std::string& host) {
  auto form = std::make_unique<accountForm>(windows, inputKit, fromUtf8(registrationPrompt(host)), submittedIndex);
  form->setIndex(formIndex);
  form->show();
  refreshScreen();
  frameLoop frames(joystick, [&gateway] { gateway.poll(); });
  const loopEnd end = frames.run([&form](SDL_Joystick* pad) {
    return form->handleInput(pad) == formIndex ? frameStep::carryOn : frameStep::lastFrame;
  });
  if (end == loopEnd::quitRequested) {
    form->hide();
    return nullptr;
  }
  return form;
}
}  // namespace

registrationResult registerFirstRun(bitlbee& gateway, textArea& area, windowManager& windows,
                                    textInputKit& inputKit, SDL_Joystick* joystick, const std::string& host,
                                    int32_t port, const std::string& path) {
  area.setTopDown(true);
  for (;;) {
    platform::traceLine("No accounts file, need to register...");
    std::unique_ptr<accountForm> form = filledInForm(gateway, windows, inputKit, joystick, host);
    if (!form) return registrationResult::abandoned;
    const std::string nick = toNarrow(form->userField->getText());
    const std::string password = toNarrow(form->passwordField->getText());
    if (area.getLayout() != nullptr) area.getLayout()->clear();
    area.clearSurface();
    // The form stays on screen while the gateway answers.
    gateway.registerNick(host, port, nick, password);
    form->hide();  // out of the render list, its fields too
    form.reset();
    if (platform::quitRequested()) return registrationResult::abandoned;
    platform::traceFormat("STATUS:%d", static_cast<int>(gateway.currentLoginState()));
    if (gateway.currentLoginState() == loginState::refused) {
      platform::traceLine("Failed to create account, possibly taken");
      continue;
    }
    area.setTopDown(false);
    if (gateway.currentLoginState() == loginState::notLoggedIn) {
      // No connection means no account: keep the file missing so that the next start registers.
      platform::traceFormat("Could not reach the Bitlbee server %s, no account created", host.c_str());
      return registrationResult::gatewayUnreachable;
    }
    platform::traceLine("Bitlbee account created! :)");
    if (loginFile::write({host, nick, password}, path)) {
      // From now on the user has a login file: a lost link is logged in to again.
      gateway.keepLoggedIn(host, port, nick, password);
    } else {
      platform::traceFormat("Could not write %s; the next start registers again", path.c_str());
    }
    return registrationResult::registered;
  }
}
