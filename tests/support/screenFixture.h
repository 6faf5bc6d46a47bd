// The screens built by the start-up's own steps (background, contacts box, status panel and
// conversation, chat input, main menu, marker; not the status strip), driven frame by frame
// through the main loop with controller states, inside a plug-in folder of the built images
// without a keyboard choice file (so the grid keyboard is used).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/mainScreens.h"
#include "gateway/bitlbee.h"
#include "keyboards/controllerMapping.h"
#include "ui/windowManager.h"

class accountForm;
class accountsStatus;
class chatInput;
class contactsBox;
class conversationPane;
class mainMenu;
class mainLoop;
class textInputKit;

// Held-button masks (bit n = SDL button n).
namespace held {
constexpr uint32_t up = buttonBit(padButton::up), down = buttonBit(padButton::down);
constexpr uint32_t left = buttonBit(padButton::left), right = buttonBit(padButton::right);
constexpr uint32_t cross = buttonBit(padButton::cross), square = buttonBit(padButton::square);
constexpr uint32_t circle = buttonBit(padButton::circle), triangle = buttonBit(padButton::triangle);
constexpr uint32_t select = buttonBit(padButton::select), start = buttonBit(padButton::start);
constexpr uint32_t l = buttonBit(padButton::l), r = buttonBit(padButton::r);
}  // namespace held

// Stick positions for the grid keyboard's cells.
constexpr int16_t stickLow = -32768, stickCentre = 0, stickHigh = 32767;

class screenFixture {
 public:
  // upToLogin: stop where the login starts (contacts box and chat input only, no menu).
  explicit screenFixture(bool upToLogin = false);
  ~screenFixture();
  screenFixture(const screenFixture&) = delete;
  screenFixture& operator=(const screenFixture&) = delete;

  // One main-loop frame with these buttons held; false when the loop ended (quit).
  bool frame(uint32_t buttons, int16_t stickX = stickCentre, int16_t stickY = stickCentre);
  // The buttons for one frame, then a frame with everything released; false when the loop ended.
  bool press(uint32_t buttons, int16_t stickX = stickCentre, int16_t stickY = stickCentre);

  int currentIndex() const;
  // The window after the menu, or null when there is none.
  accountForm* openForm();

  // Writes the screen to <dir>/<name>.png when WEMBO_SCREENSHOT_DIR names a folder.
  void snapshot(const std::string& name);

  // The screens load their images from the plug-in folder.
  std::filesystem::path previousFolder;
  std::filesystem::path folder;

  // A fresh gateway object for each test, wired to the screens as the start-up wires it.
  bitlbee gateway;
  windowManager windows;
  // The pieces the tests reach, owned by the screens (the windows by the window manager).
  textInputKit* inputKit = nullptr;
  contactsBox* contacts = nullptr;
  accountsStatus* status = nullptr;
  chatInput* chat = nullptr;
  mainMenu* menu = nullptr;
  conversationPane* pane = nullptr;

 private:
  mainScreens screens;
  std::unique_ptr<mainLoop> loop;
};
