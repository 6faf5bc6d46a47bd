// A controller script driving list windows through the main loop, and screenshots of what it shows.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/mainLoop.h"
#include "graphics/compactImage.h"
#include "graphics/renderList.h"
#include "platform/controller.h"
#include "tests/support/screenKit.h"
#include "tests/support/traceCapture.h"
#include "ui/listWindow.h"
#include "ui/screenLayout.h"
#include "ui/toggleIcon.h"

namespace {

// A list of `rows` rows at the menu's place; activation opens `target` (or, when target is quit,
// quits on the last row); select goes back to the window recorded.
class scriptedList : public listWindow {
 public:
  // Adds a list window whose behaviour is set by `rows` and `target`; `picture`, when given, is
  // loaded once and drawn under the list at (1, 146), the place the menu art is checked to fit on
  // screen.
  scriptedList(windowManager& windows, const std::string& bar, int rows, windowName target, const char* picture = nullptr)
      : listWindow(windows), rows(rows), target(target) {
    initList(20, 172, 12, 0, bar.c_str());
    if (picture != nullptr) {
      image = std::make_unique<drawable>(picture);
      image->setPosition(1, 146);
    }
  }
  void draw() override {
    // The picture is drawn before the list, so the selection bar lands on top of it.
    if (shown && image) image->draw();
    listWindow::draw();
  }
  windowName onMove() override {
    // Wraps a selection that stepped past either end: with 6 rows, -1 becomes 5 and 6 becomes 0.
    // This is what lets three ups from row 2 reach the last row.
    selected = (selected + rows) % rows;
    // Moving never changes window.
    return name;
  }
  windowName onActivate() override {
    // With a quit target, only the last row quits; every other row keeps this window.
    if (target == windowName::quit) return selected == rows - 1 ? windowName::quit : name;
    return target;
  }
  windowName onBack() override { return returnTo; }

  int rows;
  windowName target;
  // Read by onBack. The first test sets it to chat and still expects contacts at the end, so it is
  // rewritten through the pointer given to markMenu.
  windowName returnTo = windowName::contacts;
  std::unique_ptr<drawable> image;
};

class scriptedListTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startTestScreen());
    // The folder name carries the process id, so test processes running side by side do not share
    // screenshots or script files.
    folder = std::filesystem::temp_directory_path() / ("wembo-scripted-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    platform::setScreenshotFolder(folder.string());
    platform::resetQuitRequest();
    // Clears pointers left by an earlier test, whose drawables no longer exist.
    renderList.clear();
  }
  void TearDown() override {
    // Stops the script so the next test's main loop does not go on reading it.
    platform::stopControllerScript();
    platform::resetQuitRequest();
    renderList.clear();
  }
  // Appends contacts (3 rows, activation opens the menu), chat (1 row) and the menu (6 rows, the
  // last quits) to windows; returns the menu.
  scriptedList& appendLists(const std::string& bar, const std::string& menuBar, const char* menuPicture = nullptr) {
    // Windows take indices in append order: contacts is 0, chat 1 and the menu 2. The trace's
    // "Switch from" lines use these numbers.
    windows.append(std::make_unique<scriptedList>(windows, bar, 3, windowName::menu));
    windows.append(std::make_unique<scriptedList>(windows, bar, 1, windowName::chat));
    auto menu = std::make_unique<scriptedList>(windows, menuBar, 6, windowName::quit, menuPicture);
    // The reference is taken before the move; the object itself lives on inside `windows`.
    scriptedList& kept = *menu;
    windows.append(std::move(menu));
    windows.markMenu(&kept.returnTo);
    return kept;
  }
  void runScript(const std::string& text) {
    const std::string path = (folder / "script.txt").string();
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before it is opened below.
    std::ofstream(path) << text;
    std::string error;
    ASSERT_TRUE(platform::useControllerScript(path, &error)) << error;
    // Blocks until a quit ends the loop; the callback counts each frame's per-frame work.
    mainLoop(windows, [this] { ++frames; }).run();
  }

  windowManager windows;
  std::filesystem::path folder;
  int frames = 0;
};

TEST_F(scriptedListTest, a_script_opens_the_menu_moves_its_bar_goes_back_and_quits_from_the_last_row) {
  const std::string bar = writeSolidPng("scripted-bar.png", 100, 12, 0x00FF00);
  compactImage background(writeSolidPng("scripted-bg.png", 480, 272, 0x202020).c_str());
  scriptedList& menu = appendLists(bar, bar);
  // Starts with a value other than contacts, so the assertion below shows it was rewritten when
  // the menu was entered from contacts.
  menu.returnTo = windowName::chat;
  addToRenderList(&background);
  addToRenderList(&menu);
  traceCapture trace;
  // The leading numbers add up to 29 frames before the final "5 cross". The 29th frame quits from
  // row 5, so 28 frames ran their work and the last five frames are never played.
  runScript(
      "2\n"
      "1 start          # contacts: open the menu\n"
      "4 cross          # still held: the latch set by show ignores it\n"
      "1\n"
      "5 down           # one row, however long it is held\n"
      "1\n"
      "1 down\n"
      "1\n"
      "shot menu-row2.png\n"
      "1 select         # back where the menu was entered from\n"
      "1\n"
      "1 cross          # contacts: open the menu again (its selection stays)\n"
      "1\n"
      "3 up\n"
      "1\n"
      "1 up\n"
      "1\n"
      "1 up\n"
      "1\n"
      "1 cross          # the last row quits\n"
      "5 cross\n");
  std::vector<std::string> switches;
  for (const std::string& line : trace.lines()) {
    if (line.rfind("Switch from", 0) == 0) switches.push_back(line);
  }
  // The second switch goes to 0 and not to chat (1), because entering the menu from contacts set
  // returnTo to contacts.
  EXPECT_EQ(switches, (std::vector<std::string>{"Switch from 0 -> 2", "Switch from 2 -> 0", "Switch from 0 -> 2"}));
  EXPECT_EQ(menu.returnTo, windowName::contacts);
  // Row 2, then up three times: 1, 0, and -1 wrapped to 5.
  EXPECT_EQ(menu.selected, 5);
  EXPECT_FALSE(platform::quitRequested()) << "the window's quit ended the loop, not the end of the script";
  EXPECT_EQ(frames, 28) << "every frame before the quitting one ran the per-frame work";

  SDL_Surface* shot = IMG_Load((folder / "menu-row2.png").string().c_str());
  ASSERT_NE(shot, nullptr);
  // Row 2 of the menu: bar from (13, 192) over 12 rows of pixels; rows 0 and 1 show the background.
  EXPECT_EQ(pixelRgb(13, 192, shot), 0x00FF00u);
  // The bar's last column and row: 13 + 100 - 1 and 192 + 12 - 1.
  EXPECT_EQ(pixelRgb(112, 203, shot), 0x00FF00u);
  EXPECT_EQ(pixelRgb(13, 168, shot), 0x202020u);
  // The first pixel line below the bar.
  EXPECT_EQ(pixelRgb(13, 204, shot), 0x202020u);
  SDL_FreeSurface(shot);
}

// For people: the screen with the real art, a list window, the marker and the new-message icon.
TEST_F(scriptedListTest, a_screenshot_of_the_menu_with_the_art_shows_the_bar_and_the_icon) {
  const std::string pics = std::string(WEMBO_SOURCE_DIR) + "/assets/pics/";
  compactImage background((pics + "bg.png").c_str());
  drawable marker((pics + "current.png").c_str());
  toggleIcon icon((pics + "newmsg.png").c_str());
  scriptedList& menu = appendLists(pics + "select_chat.png", pics + "selected.png", (pics + "menu.png").c_str());
  // The icon's width bounds the comparison loop below.
  ASSERT_NE(icon.surface, nullptr);
  windows.setCurrentMarker(&marker);
  constexpr SDL_Rect markerPlace = placeIn(contactsScreen, screenPiece::currentMarker);
  constexpr SDL_Rect iconPlace = placeIn(contactsScreen, screenPiece::newMessageIcon);
  marker.setPosition(markerPlace.x, markerPlace.y);
  icon.setPosition(iconPlace.x, iconPlace.y);
  icon.setVisible(true);
  // Drawn in this order, so the menu goes last and lies over the rest. The casts give the
  // initializer list a single element type.
  for (drawable* d : {static_cast<drawable*>(&background), static_cast<drawable*>(&marker), static_cast<drawable*>(&icon),
                      static_cast<drawable*>(&menu)}) {
    addToRenderList(d);
  }
  // Kept in the build folder rather than the temporary one, so the picture stays after the run.
  platform::setScreenshotFolder(std::string(WEMBO_BINARY_DIR));
  // Ends with the script's own quit rather than the menu's last row.
  runScript("1\n1 start\n2\n1 down\n1\n1 down\n1\nshot list-window.png\nquit\n");
  SDL_Surface* shot = IMG_Load((std::string(WEMBO_BINARY_DIR) + "/list-window.png").c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(menu.selected, 2);
  // The icon and the bar cover what the background shows there before they are drawn.
  SDL_Surface* bare = IMG_Load((pics + "bg.png").c_str());
  ASSERT_NE(bare, nullptr);
  int iconDiffers = 0, barDiffers = 0;
  for (int x = 0; x < icon.surface->w; ++x) iconDiffers += pixelRgb(384 + x, 224, shot) != pixelRgb(384 + x, 224, bare);
  // Columns 14 to 99 at y 198 (6 px into row 2, the bar) against y 174 (6 px into row 0,
  // background only).
  for (int x = 14; x < 100; ++x) barDiffers += pixelRgb(x, 198, shot) != pixelRgb(x, 174, shot);
  EXPECT_GT(iconDiffers, 0);
  EXPECT_GT(barDiffers, 0);
  SDL_FreeSurface(bare);
  SDL_FreeSurface(shot);
}

}  // namespace
