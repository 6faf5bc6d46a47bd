// Builds the fixed screens in the start-up order and undoes it, so every test starts alike.
#include "tests/support/screenFixture.h"

#include <unistd.h>

#include <cstdlib>

#include "app/mainLoop.h"
#include "graphics/font.h"
#include "graphics/renderList.h"
#include "platform/controller.h"
#include "platform/screenshot.h"
#include "tests/support/screenKit.h"
#include "ui/accountForm.h"

namespace {
// Makes a plug-in folder of links to the built images and font, and works inside it.
std::filesystem::path enterPluginFolder() {
  static int serial = 0;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
      ("wembo-screens-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path built = WEMBO_PLUGIN_DIR;
  for (const char* name : {"pics", "icons", "graphics", "font.ttf", "fonts"}) {
    std::error_code ignored;
    std::filesystem::create_symlink(built / name, folder / name, ignored);
  }
  std::filesystem::current_path(folder);
  return folder;
}

}  // namespace

screenFixture::screenFixture(bool upToLogin)
    : previousFolder(std::filesystem::current_path()), folder(enterPluginFolder()), screens(gateway, windows) {
  startTestScreen();
  loadFont("./font.ttf");
  platform::clearControllerState();
  renderList.clear();

  // The start-up's steps, the status strip left out (a test that needs it makes its own).
  screens.addBackground();
  screens.addContactsAndConversation();
  screens.addChatLine();
  inputKit = &screens.inputKit();
  contacts = &screens.contacts();
  status = &screens.status();
  chat = &screens.chat();
  pane = &screens.pane();
  loop = std::make_unique<mainLoop>(windows, [this] { gateway.poll(); });
  if (upToLogin) return;

  screens.addMenu();
  menu = &screens.menu();
  screens.showMain(true);
}

screenFixture::~screenFixture() {
  // The window manager deletes the windows, an open form too.
  screens.takeDown();
  renderList.clear();
  platform::clearControllerState();
  std::error_code ignored;
  std::filesystem::current_path(previousFolder, ignored);
  std::filesystem::remove_all(folder, ignored);
}

bool screenFixture::frame(uint32_t buttons, int16_t stickX, int16_t stickY) {
  platform::setControllerState(buttons, stickX, stickY);
  return loop->runFrame();
}

bool screenFixture::press(uint32_t buttons, int16_t stickX, int16_t stickY) {
  return frame(buttons, stickX, stickY) && frame(0);
}

int screenFixture::currentIndex() const { return windowNumber(windows.currentName()); }

accountForm* screenFixture::openForm() {
  if (windows.count() <= 3) return nullptr;
  return dynamic_cast<accountForm*>(&windows.at(windows.topmost()));
}

void screenFixture::snapshot(const std::string& name) {
  const char* dir = std::getenv("WEMBO_SCREENSHOT_DIR");
  if (dir == nullptr || *dir == '\0') return;
  // Everything drawn afresh, as after a window switch.
  if (windows.count() > 0) windows.at(windowName::contacts).dirty = true;
  refreshScreen();
  platform::writeScreenshot((std::filesystem::path(dir) / (name + ".png")).string(), nullptr);
}
