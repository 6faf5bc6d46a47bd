// Every button and stick read of the program goes through here.
// The source is a real SDL joystick 0 when one is attached, otherwise the desktop keyboard,
// otherwise (when the host gives one) a controller script; tests set the state directly.
// Button numbers and axes are those of the console as SDL presents it (see keyboards/controllerMapping.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace platform {

// In place of SDL_JoystickOpen(0): the real joystick when one is attached, else null.
// Reads below work with a null handle too (they then use the keyboard, script or test state).
SDL_Joystick* openController();

// In place of the main loop's SDL_JoystickUpdate: pumps SDL events and advances the script by one frame.
void controllerFrame();

// In place of an SDL_JoystickUpdate made inside a frame: refreshes a real joystick, advances nothing.
void controllerRefresh();

// In place of SDL_JoystickGetButton / SDL_JoystickGetAxis.
int controllerButton(SDL_Joystick* joystick, int button);
int16_t controllerAxis(SDL_Joystick* joystick, int axis);

// True once the window was closed, SIGTERM/SIGINT arrived, or a script ended with a quit request.
bool quitRequested();
void requestQuit();

// Test seam: the held buttons (bit n = SDL button n) and stick axes, until cleared.
void setControllerState(uint32_t buttons, int16_t axis0 = 0, int16_t axis1 = 0);
void clearControllerState();

}  // namespace platform
