// Controller reads: test state or the real SDL joystick.
#include "platform/controller.h"

#include <atomic>

namespace platform {
namespace {
struct TestState {
  bool active = false;
  uint32_t buttons = 0;
  int16_t axes[2] = {0, 0};
};
TestState testState;
std::atomic<bool> quitFlag{false};
}  // namespace

SDL_Joystick* openController() {
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0 || SDL_NumJoysticks() < 1) return nullptr;
  return SDL_JoystickOpen(0);
}

void controllerFrame() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_PumpEvents();
  if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) SDL_JoystickUpdate();
}

void controllerRefresh() {
  if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) SDL_JoystickUpdate();
}

int controllerButton(SDL_Joystick* joystick, int button) {
  if (testState.active) return (button >= 0 && button < 32 && (testState.buttons >> button) & 1u) ? 1 : 0;
  if (joystick == nullptr) return 0;
  return SDL_JoystickGetButton(joystick, button) ? 1 : 0;
}

int16_t controllerAxis(SDL_Joystick* joystick, int axis) {
  if (testState.active) return (axis == 0 || axis == 1) ? testState.axes[axis] : 0;
  if (joystick == nullptr) return 0;
  return SDL_JoystickGetAxis(joystick, axis);
}

bool quitRequested() { return quitFlag; }
void requestQuit() { quitFlag = true; }

void setControllerState(uint32_t buttons, int16_t axis0, int16_t axis1) {
  testState.active = true;
  testState.buttons = buttons;
  testState.axes[0] = axis0;
  testState.axes[1] = axis1;
}

void clearControllerState() { testState = TestState{}; }

}  // namespace platform
