// The main loop: one frame reads the controller, lets the current window act, switches windows,
// runs the gateway's work, waits 10 ms and refreshes the screen.
#include "app/mainLoop.h"

#include "graphics/renderList.h"
#include "keyboards/controllerMapping.h"
#include "platform/controller.h"
#include "platform/frameProbe.h"
#include "platform/trace.h"

int menuIndex = 2;
int current = 0;
drawable* currentMarker = nullptr;
int* menuReturnIndex = nullptr;

void appendWindow(window* item) {
  item->setIndex(static_cast<int32_t>(windowList.size()));
  windowList.push_back(item);
}

void switchWindow(int next) {
  platform::traceFormat("Switch from %d -> %d", current, next);
  if (next == menuIndex && current < next && menuReturnIndex != nullptr) *menuReturnIndex = current;
  windowList[current]->hide();
  if (current > menuIndex) {
    platform::traceLine("Removing one from inputs");
    // The transient window being left is always the last one.
    delete windowList[current];
    windowList.pop_back();
  }
  windowList[next]->show();
  if (currentMarker != nullptr) {
    if (next == 0) currentMarker->setPosition(378, 0);
    if (next == 1) currentMarker->setPosition(150, 0);
  }
  windowList[0]->dirty = true;
  current = next;
}

bool runFrame(SDL_Joystick* joystick, const std::function<void()>& perFrameWork) {
  platform::frameStarts();
  platform::controllerFrame();
  // A closed window, a signal or the end of a script ends the run as the menu's quit entry does.
  if (platform::quitRequested()) return false;
  if (platform::controllerButton(joystick, padButton::start) != 0 &&
      platform::controllerButton(joystick, padButton::select) != 0) {
    platform::traceLine("BANG");
  }
  const int next = windowList[current]->handleInput(joystick);
  if (next == -1) return false;
  if (next != current) switchWindow(next);
  if (perFrameWork) perFrameWork();
  SDL_Delay(10);
  refreshScreen();
  platform::frameEnds();
  return true;
}

void mainLoop(SDL_Joystick* joystick, const std::function<void()>& perFrameWork) {
  while (runFrame(joystick, perFrameWork)) {
  }
}
