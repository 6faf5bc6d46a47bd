// Every button and stick read of the program goes through here.
// The sources are merged: a real SDL joystick 0 when one is attached, the desktop keyboard (when the
// program has a window), and a controller script when the host gives one; tests set the state directly.
// Button numbers and axes are those of the console as SDL presents it (see platform/padButton.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/padButton.h"
#include "platform/padFrame.h"
#include "platform/quitRequest.h"

namespace platform {

// In place of SDL_JoystickOpen(0): opens the real joystick when one is attached, for the reads
// below; without one they use the keyboard, script or test state.
void openController();

// In place of the main loop's SDL_JoystickUpdate: handles the SDL events (keys, window close,
// screenshot key) and advances the script by one frame.
void controllerFrame();

// This frame's buttons and stick, paired with those of the frame read before: the one read of the
// controller a frame, made by the frame loop after controllerFrame.
padFrame readPadFrame();

// SIGINT and SIGTERM request a quit; a second one while the program still runs ends it at once.
void installQuitSignals();

// Drives the controller from the script file at path (format: README, "Controls").
// A malformed or unreadable file installs nothing and returns false with the reason in error.
bool useControllerScript(const std::string& path, std::string* error);
// Stops a script given earlier (tests).
void stopControllerScript();
// Folder that screenshots are written to (script "shot" lines and the screenshot key); default ".".
void setScreenshotFolder(const std::string& path);
// When on, every frame in which something is held prints the held buttons and stick to stderr.
void setPrintButtons(bool on);
// The desktop keyboard map, one control per line, for --help and the README.
std::string keyboardMapHelp();

// Test seam: the held buttons (bit n = SDL button n) and stick axes, until cleared.
void setControllerState(uint32_t buttons, int16_t axis0 = 0, int16_t axis1 = 0);
// Also forgets the frame read last: the next padFrame starts from nothing held.
void clearControllerState();

}  // namespace platform
