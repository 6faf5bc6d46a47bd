// Controller reads: the test state, or the merged joystick, desktop keyboard and script.
#include "platform/controller.h"

#include <SDL_syswm.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/controllerScript.h"
#include "platform/frameWake.h"
#include "platform/keyboardMap.h"
#include "platform/screenshot.h"

namespace platform {
namespace {
struct TestState {
  bool active = false;
  controllerInput input;
};
TestState testState;

// Owned by the application thread, except the settings the host makes before the run.
std::unique_ptr<controllerScript> script;
keyboardMap keys;
controllerInput frameInput;  // keyboard and script, as read in the last controllerFrame
controllerInput lastRead;    // everything held, as readPadFrame saw it last
std::string shotFolder = ".";
bool printButtons = false;
int nextShotNumber = 1;
// Joystick 0 when one is attached. A joystick can only be polled: while one is open, every frame
// keeps the plain pace.
SDL_Joystick* joystick = nullptr;

void writeShot(const std::string& name) {
  const std::string path = shotFolder + "/" + name;
  std::string error;
  if (writeScreenshot(path, &error)) {
    std::fprintf(stderr, "screenshot: %s\n", path.c_str());
  } else {
    std::fprintf(stderr, "screenshot failed: %s\n", error.c_str());
  }
}

void writeNumberedShot() {
  std::string error;
  const std::string path = writeNumberedScreenshot(shotFolder, "wembo-", &nextShotNumber, &error);
  if (!path.empty()) {
    std::fprintf(stderr, "screenshot: %s\n", path.c_str());
  } else {
    std::fprintf(stderr, "screenshot failed: %s\n", error.c_str());
  }
}

// A window destroyed outright (not closed) sends no quit event; SDL hands it over as a window
// system event, once these are switched on. With them on, SDL may hand over the window manager's
// close request that way too, instead of as a quit event.
enum class windowEnd { none, destroyed, closeRequested };

windowEnd windowEndOf(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11) return windowEnd::none;
  XEvent& x = event.syswm.msg->event.xevent;
  if (x.type == DestroyNotify) return windowEnd::destroyed;
  if (x.type == ClientMessage && x.xclient.format == 32 &&
      static_cast<Atom>(x.xclient.data.l[0]) == XInternAtom(x.xclient.display, "WM_DELETE_WINDOW", True)) {
    return windowEnd::closeRequested;
  }
#else
  (void)event;
#endif
  return windowEnd::none;
}

// Looks at window system events as they arrive and queues none of them: queued, one for every X
// event, they filled SDL's small queue at start-up and crowded out keys and the close request.
int keepEvent(const SDL_Event* event) {
  // A close request is noted as it arrives, so that no discarding of the queue can lose it.
  if (event->type == SDL_QUIT) requestQuit();
  if (event->type != SDL_SYSWMEVENT) return 1;
  const windowEnd end = windowEndOf(*event);
  if (end == windowEnd::destroyed && !quitRequested()) {
    std::fprintf(stderr, "window destroyed; ending the run as after a close\n");
  }
  if (end != windowEnd::none) requestQuit();
  return 0;
}

void handleEvents() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY) != SDL_ENABLE) {
    // Setting the filter and switching a type on each discard every event still queued: on a
    // slow start the window manager's close request arrived before the first frame and was lost.
    // They are taken first and put back after.
    std::vector<SDL_Event> waiting;
    SDL_Event event;
    while (SDL_PollEvent(&event) > 0) waiting.push_back(event);
    SDL_SetEventFilter(keepEvent);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    for (SDL_Event& kept : waiting) SDL_PushEvent(&kept);
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        requestQuit();
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F12) {
          writeNumberedShot();
        } else {
          keys.keyDown(event.key.keysym.sym);
        }
        break;
      case SDL_KEYUP:
        keys.keyUp(event.key.keysym.sym);
        break;
      case SDL_ACTIVEEVENT:
        if ((event.active.state & SDL_APPINPUTFOCUS) && event.active.gain == 0) keys.releaseAll();
        break;
      default:
        break;
    }
  }
}

void quitSignal(int number) {
  if (quitRequested()) {
    // The program did not stop after the first request: let the second one end it.
    std::signal(number, SIG_DFL);
    std::raise(number);
    return;
  }
  requestQuit();
}

bool joystickReady() { return joystick != nullptr && SDL_WasInit(SDL_INIT_JOYSTICK) != 0; }

// A test's state, else the keyboard and script, else the joystick.
bool buttonHeld(padButton button) {
  const uint32_t bit = buttonBit(button);
  if (testState.active) return (testState.input.buttons & bit) != 0;
  if ((frameInput.buttons & bit) != 0) return true;
  // A joystick's button 14 is not the desktop's Return key.
  if (button == padButton::enter) return false;
  return joystickReady() && SDL_JoystickGetButton(joystick, static_cast<int>(button)) != 0;
}

int16_t stickAxis(int axis) {
  if (testState.active) return testState.input.axes[axis];
  if (frameInput.axes[axis] != 0) return frameInput.axes[axis];
  return joystickReady() ? SDL_JoystickGetAxis(joystick, axis) : 0;
}

}  // namespace

void openController() {
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0 || SDL_NumJoysticks() < 1) return;
  joystick = SDL_JoystickOpen(0);
}

void controllerFrame() {
  handleEvents();
  controllerInput input = keys.frame();
  if (script) {
    controllerScript::frame step = script->advance();
    for (const std::string& name : step.shots) writeShot(name);
    if (step.quit) requestQuit();
    input.buttons |= step.input.buttons;
    for (int axis = 0; axis < 2; ++axis) {
      if (input.axes[axis] == 0) input.axes[axis] = step.input.axes[axis];
    }
  }
  // Held or changed input, a script still counting frames, a test's state or a joystick: the
  // next frame follows after the plain pause.
  const bool changed = input.buttons != frameInput.buttons || input.axes[0] != frameInput.axes[0] ||
                       input.axes[1] != frameInput.axes[1];
  if (!input.empty() || changed || (script && !script->staying()) || testState.active || joystick != nullptr) {
    frameBusy();
  }
  frameInput = input;
  if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) SDL_JoystickUpdate();
  if (printButtons && !frameInput.empty()) std::fprintf(stderr, "held: %s\n", describeInput(frameInput).c_str());
}

padFrame readPadFrame() {
  controllerInput now;
  for (int index = 0; index < padButtonCount; ++index) {
    const auto button = static_cast<padButton>(index);
    if (buttonHeld(button)) now.buttons |= buttonBit(button);
  }
  for (int axis = 0; axis < 2; ++axis) now.axes[axis] = stickAxis(axis);
  const padFrame frame(now, lastRead);
  lastRead = now;
  return frame;
}

void installQuitSignals() {
  std::signal(SIGINT, quitSignal);
  std::signal(SIGTERM, quitSignal);
}

bool useControllerScript(const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    if (error) *error = path + ": cannot open the controller script";
    return false;
  }
  // Read at most one byte more than allowed, so an oversized file is refused without reading it all.
  std::string text(controllerScript::maxBytes + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  auto loaded = std::make_unique<controllerScript>();
  std::string reason;
  if (!loaded->parse(text, &reason)) {
    if (error) *error = path + ": " + reason;
    return false;
  }
  script = std::move(loaded);
  return true;
}

void stopControllerScript() {
  script.reset();
  frameInput = {};
}

void setScreenshotFolder(const std::string& path) { shotFolder = path.empty() ? "." : path; }
void setPrintButtons(bool on) { printButtons = on; }
std::string keyboardMapHelp() { return keyboardMap::help(); }

void setControllerState(uint32_t buttons, int16_t axis0, int16_t axis1) {
  testState.active = true;
  testState.input.buttons = buttons;
  testState.input.axes[0] = axis0;
  testState.input.axes[1] = axis1;
}

void clearControllerState() {
  testState = TestState{};
  lastRead = {};
}

}  // namespace platform
