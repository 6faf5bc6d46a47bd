// Logging in at start-up: from the login file, or through the first-run registration form.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

class bitlbee;
class textArea;
class textInputKit;
class windowManager;

enum class registrationResult {
  registered,          // the gateway accepted the nick; the login file was written
  gatewayUnreachable,  // the connection failed; nothing was written, the error texts stay on screen
  abandoned,           // the run was asked to end (window closed, script over) while the form was open
};

// "Loading...", then login with the file's three words. False, with nothing done, when the
// file cannot be opened.
bool loginFromFile(bitlbee& gateway, const std::string& path);

// The prompt above the registration form's fields, naming host.
std::string registrationPrompt(const std::string& host);

// Shows the registration form until the gateway at host:port accepts a nick (a refused nick
// brings a fresh form), then writes the login file at path with host, nick and password.
// conversationArea is the area that shows the gateway object's status text. The form is no window
// of windows; its fields count them, as every text input does, and type with inputKit.
registrationResult registerFirstRun(bitlbee& gateway, textArea& conversationArea, windowManager& windows,
                                    textInputKit& inputKit, SDL_Joystick* joystick, const std::string& host,
                                    int32_t port, const std::string& path);
