// Logging in at start-up: from the login file, through the first-run form (register a new nick or
// log in to one the user has), and again through that form after the gateway refused a login.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "gateway/gatewayAddress.h"
#include "gateway/loginState.h"
#include "ui/loginForm.h"

class bitlbee;
class certificatePrompt;
struct loginDetails;
class textArea;
class textInputKit;
class windowManager;

enum class registrationResult {
  registered,          // the gateway accepted the nick; the login file was written
  gatewayUnreachable,  // the connection failed; nothing was written, the error texts stay on screen
  abandoned,           // the run was asked to end (window closed, script over, quit chosen) on the form
};

// "Loading...", then starts the login with the file's three words (a gateway that cannot be
// reached is tried again on the reconnect schedule). The server word is read by the address rules
// (gateway/gatewayAddress.h). False, with nothing done, when the file cannot be opened, is refused
// (refused, which may be null, as loginFile::read gives it) or its server word is no address (the
// trace says so).
bool loginFromFile(bitlbee& gateway, const std::string& path, loginDetails* refused = nullptr);

// Runs frames (runFrame returns whether the run goes on) until the gateway's login or
// registration attempt has ended; false when the run is to end first.
bool framesUntilAttemptEnds(const bitlbee& gateway, const std::function<bool()>& runFrame);

// Where the form sends its details and where a login that succeeded is written down.
struct nickFormTarget {
  gatewayAddress address;
  // The server word the login file gets, as the user or the build wrote it.
  std::string serverWord;
  std::string loginFilePath;
};

// What the form shows first: its mode and, after a refused attempt, the nick and the refusal.
struct nickFormStart {
  nickFormMode mode = nickFormMode::registerNick;
  std::string nick;
  loginRefusal refusal = loginRefusal::none;
};

// Shows the nick form until the gateway at the target accepts a nick, registered or logged in to
// (a refusal brings the form again with the nick kept and the reason in red), then writes the
// login file with host, nick and password: the file is written only after a login that
// succeeded. conversationArea is the area that shows the gateway object's status text. The form
// is no window of windows; its fields count them, as every text input does, and type with inputKit.
// A certificate that stops the attempt is put to the user with prompt: trusted, the attempt goes
// on; not trusted, the form comes back.
registrationResult logInThroughForm(bitlbee& gateway, textArea& conversationArea, windowManager& windows,
                                    textInputKit& inputKit, const nickFormTarget& target,
                                    const nickFormStart& start, certificatePrompt& prompt);
