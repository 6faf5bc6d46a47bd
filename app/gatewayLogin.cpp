// The login file read at start-up and the loop around the nick form: registering, logging in
// to a nick the user has, and trying again after a refusal.
#include "app/gatewayLogin.h"

#include <memory>

#include "app/certificatePrompt.h"
#include "app/frameLoop.h"
#include "app/loginFile.h"
#include "gateway/bitlbee.h"
#include "gateway/rootAnswer.h"
#include "graphics/renderList.h"
#include "platform/controller.h"
#include "platform/trace.h"
#include "ui/textArea.h"

bool loginFromFile(bitlbee& gateway, const std::string& path, loginDetails* refused) {
  const std::optional<loginDetails> details = loginFile::read(path, refused);
  if (!details) return false;
  const std::optional<gatewayAddress> address = gatewayAddress::parse(details->server);
  if (!address) {
    platform::traceFormat("Ignoring %s: its server is not ircs://HOST[:PORT], irc://HOST[:PORT] or HOST", path.c_str());
    return false;
  }
  platform::traceLine("Loading...");
  platform::traceFormat("Gateway %s", address->text().c_str());
  // A link that is lost later, or a gateway that cannot be reached now, is logged in to again
  // with the same details.
  gateway.keepLoggedIn(address->host, address->port, details->nick, details->password, address->security);
  gateway.login(address->host, address->port, details->nick, details->password, address->security);
  return true;
}

bool framesUntilAttemptEnds(const bitlbee& gateway, const std::function<bool()>& runFrame) {
  while (gateway.loginAttemptRunning()) {
    if (!runFrame()) return false;
  }
  return !platform::quitRequested();
}

namespace {
// Shows the form and runs frames until it is submitted; false when the run is to end first
// (a quit, or the user chose to leave).
bool filledIn(loginForm& form, bitlbee& gateway) {
  form.show();
  refreshScreen();
  frameLoop frames([&gateway] { gateway.poll(); });
  bool left = false;
  const loopEnd end = frames.run([&form, &left](const padFrame& pad) {
    const nickFormStep step = form.handleInput(pad);
    left = step == nickFormStep::left;
    return step == nickFormStep::editing ? frameStep::carryOn : frameStep::lastFrame;
  });
  if (end == loopEnd::quitRequested || left) {
    form.hide();
    return false;
  }
  return true;
}

void traceFormShown(const nickFormStart& start) {
  platform::traceLine(start.mode == nickFormMode::registerNick ? "No accounts file, need to register..."
                                                               : "Login refused, showing the login form");
  const std::string reason = refusalText(start.refusal, start.nick);
  if (!reason.empty()) platform::traceLine("Refused: " + reason);
}
}  // namespace

namespace {
// Runs frames with the certificate question on screen until the user answers it; false when the
// run is to end first.
bool certificateAnswered(certificatePrompt& prompt, bitlbee& gateway) {
  frameLoop frames([&gateway] { gateway.poll(); });
  const loopEnd end = frames.run([&prompt](const padFrame& pad) {
    prompt.takeFrame(pad);
    return prompt.open() ? frameStep::carryOn : frameStep::lastFrame;
  });
  return end != loopEnd::quitRequested;
}
}  // namespace

registrationResult logInThroughForm(bitlbee& gateway, textArea& area, windowManager& windows, textInputKit& inputKit,
                                    const nickFormTarget& target, const nickFormStart& start,
                                    certificatePrompt& prompt) {
  area.setTopDown(true);
  nickFormStart next = start;
  const gatewayAddress& where = target.address;
  for (;;) {
    loginForm form(windows, inputKit, where.host, next.mode);
    traceFormShown(next);
    if (next.refusal != loginRefusal::none || !next.nick.empty()) form.showRefusal(next.nick, next.refusal);
    if (!filledIn(form, gateway)) {
      platform::traceLine("Left the login form");
      return registrationResult::abandoned;
    }
    const nickFormMode mode = form.mode();
    const std::string nick = form.nick();
    const std::string password = form.password();
    if (area.getLayout() != nullptr) area.getLayout()->clear();
    area.clearSurface();
    // The form stays on screen while the gateway answers; the frames go on meanwhile (the
    // progress texts appear, a quit ends the run at once).
    if (mode == nickFormMode::registerNick) {
      gateway.registerNick(where.host, where.port, nick, password, where.security);
    } else {
      gateway.loginAfterRefusal(where.host, where.port, nick, password, where.security);
    }
    frameLoop frames([&gateway] { gateway.poll(); });
    const auto untilAttemptEnds = [&] {
      return framesUntilAttemptEnds(
          gateway, [&frames] { return frames.runFrame([](const padFrame&) { return frameStep::carryOn; }); });
    };
    bool answered = untilAttemptEnds();
    // A certificate question stops the attempt before the password goes out; trusted, the same
    // attempt is made again.
    while (answered && prompt.open()) {
      if (!certificateAnswered(prompt, gateway)) {
        answered = false;
        break;
      }
      if (prompt.lastAnswer() != certificateAnswer::trusted) break;
      answered = untilAttemptEnds();
    }
    form.hide();  // out of the render list, its fields too
    if (!answered) return registrationResult::abandoned;
    if (gateway.pendingCertificate()) {
      // Not trusted: the form again, the status text saying why.
      next = nickFormStart{mode, nick, loginRefusal::none};
      continue;
    }
    platform::traceFormat("STATUS:%d", static_cast<int>(gateway.currentLoginState()));
    if (gateway.currentLoginState() == loginState::refused) {
      platform::traceLine(mode == nickFormMode::registerNick ? "Failed to create account, possibly taken"
                                                             : "Failed to login to Bitlbee :(");
      next = nickFormStart{mode, nick, gateway.lastRefusal()};
      continue;
    }
    area.setTopDown(false);
    if (gateway.currentLoginState() == loginState::notLoggedIn) {
      // No connection means no account: keep the file missing so that the next start registers.
      platform::traceFormat("Could not reach the Bitlbee server %s, no account created", where.host.c_str());
      return registrationResult::gatewayUnreachable;
    }
    if (mode == nickFormMode::registerNick) platform::traceLine("Bitlbee account created! :)");
    if (loginFile::write({target.serverWord, nick, password}, target.loginFilePath)) {
      // From now on the user has a login file: a lost link is logged in to again.
      gateway.keepLoggedIn(where.host, where.port, nick, password, where.security);
    } else {
      platform::traceFormat("Could not write %s; the next start registers again", target.loginFilePath.c_str());
    }
    return registrationResult::registered;
  }
}
