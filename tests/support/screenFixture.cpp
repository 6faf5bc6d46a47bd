// Builds the fixed screens in the start-up order and undoes it, so every test starts alike.
#include "tests/support/screenFixture.h"

#include <unistd.h>

#include <cstdlib>

#include "app/mainLoop.h"
#include "graphics/compactImage.h"
#include "graphics/font.h"
#include "graphics/renderList.h"
#include "keyboards/keyboardChoice.h"
#include "platform/controller.h"
#include "platform/screenshot.h"
#include "tests/support/screenKit.h"
#include "ui/accountForm.h"
#include "ui/accountsStatus.h"
#include "ui/chatInput.h"
#include "ui/contactsBox.h"
#include "ui/conversationPane.h"
#include "ui/mainMenu.h"
#include "ui/toggleIcon.h"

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
    : previousFolder(std::filesystem::current_path()), folder(enterPluginFolder()) {
  startTestScreen();
  loadFont("./font.ttf");
  platform::clearControllerState();
  renderList.clear();

  background = std::make_unique<compactImage>("./pics/bg.png");
  addToRenderList(background.get());
  marker = std::make_unique<drawable>("./pics/current.png");

  contacts = new contactsBox(gateway, windows, 385, 12, "./pics/select_chat.png");
  contacts->hide();
  addToRenderList(contacts);
  windows.append(std::unique_ptr<window>(contacts));

  status = new accountsStatus();
  status->setPosition(475, 238);
  pane = std::make_unique<conversationPane>();
  gateway.setConversationView(pane.get());
  contacts->setPager(pane.get());
  gateway.setAccountsListener(status);
  addToRenderList(status);

  inputKit = std::make_unique<textInputKit>(keyboardFromChoiceFile("./wembo.cfg"));
  chat = new chatInput(gateway, windows, *inputKit, 79, 2, 234, 0x000000FF);
  chat->hide();
  addToRenderList(chat);
  windows.append(std::unique_ptr<window>(chat));
  loop = std::make_unique<mainLoop>(windows, [this] { gateway.poll(); });
  if (upToLogin) return;

  gateway.setContactsView(contacts);
  marker->setPosition(378, 0);
  addToRenderList(marker.get());
  windows.setCurrentMarker(marker.get());
  menu = new mainMenu(gateway, windows, *inputKit);
  windows.append(std::unique_ptr<window>(menu));
  addToRenderList(menu);
  windows.markMenu(&menu->returnTo);
}

screenFixture::~screenFixture() {
  // The window manager deletes the windows, an open form too.
  renderList.clear();
  delete status;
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
