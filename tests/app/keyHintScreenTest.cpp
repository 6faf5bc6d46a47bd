// The key hint in the status strip on the wired screens: one per window and keyboard, told at each
// switch, and giving way to the connection line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/renderList.h"
#include "keyboards/keyboardChoice.h"
#include "tests/support/screenFixture.h"
#include "tests/support/screenKit.h"
#include "ui/accountForm.h"
#include "ui/keyHintLine.h"
#include "ui/linkBanner.h"
#include "ui/mainMenu.h"
#include "ui/screenLayout.h"

namespace {

struct hintStep {
  const char* what;
  uint32_t press;      // the button pressed to get there (0: the start-up's first window)
  int32_t menuRow;     // the menu row selected before pressing, or -1
  std::string grid;    // the hint with the grid keyboard
  std::string chord;   // the hint with the chord keyboard
};

TEST(keyHintScreen, each_window_names_its_keys_for_the_keyboard_in_use) {
  const std::string contacts = "CROSS/START: chat · SELECT: menu · L/R: page";
  const std::string menu = "UP/DOWN: choose · CROSS/START: take · SELECT: back";
  const std::vector<hintStep> steps = {
      {"the contacts at start-up", 0, -1, contacts, contacts},
      {"the chat line, on the gateway's text", held::cross, -1, "To the gateway · DOWN/Return: send · START: contacts · SELECT: menu",
       "To the gateway · START/Return: send · L: contacts · SELECT: menu · R: chart"},
      {"the menu", held::select, -1, menu, menu},
      {"an account form", held::cross, 0, "DOWN/Return: next field · SELECT: leave · UP: delete",
       "START/Return: next field · SELECT: leave · R: chart"},
      {"the menu again", held::select, -1, menu, menu},
      {"the XMPP form covers the strip", held::cross, 5, "", ""},
  };
  for (const keyboardKind kind : {keyboardKind::grid, keyboardKind::chord}) {
    SCOPED_TRACE(keyboardName(kind));
    screenFixture screen;
    keyHintLine hints(nullptr);
    screen.windows.setKeyHintLine(&hints);
    screen.inputKit->setKeyboard(makeKeyboard(kind), kind);
    for (const hintStep& step : steps) {
      SCOPED_TRACE(step.what);
      if (step.menuRow >= 0) screen.menu->selected = step.menuRow;
      if (step.press != 0) {
        screen.press(step.press);
      } else {
        screen.windows.refreshKeyHint();
      }
      EXPECT_EQ(hints.shownHint(), kind == keyboardKind::grid ? step.grid : step.chord);
    }
    // The registration form runs outside the window list; its select opens the form's own menu.
    const accountForm registration(screen.windows, *screen.inputKit, U"prompt");
    EXPECT_EQ(registration.keyHint(), kind == keyboardKind::grid ? "DOWN/Return: next field · SELECT: menu · UP: delete"
                                                                 : "START/Return: next field · SELECT: menu · R: chart");
    screen.windows.setKeyHintLine(nullptr);
  }
}

// How many pixels of the hint's row differ from black.
int inkedPixels() {
  int count = 0;
  for (int y = 255; y < 268; ++y) {
    for (int x = 52; x < 52 + 6 * keyHintLine::columns; ++x) count += pixelRgb(x, y) != 0 ? 1 : 0;
  }
  return count;
}

TEST(keyHintScreen, the_hint_is_drawn_only_while_the_connection_line_is_silent) {
  screenFixture screen;
  linkBanner banner;
  keyHintLine hints(&banner);
  constexpr SDL_Rect hintsPlace = placeIn(statusStrip, screenPiece::keyHints);
  hints.setPosition(hintsPlace.x, hintsPlace.y);
  hints.setHint("SELECT: menu");
  clearTestScreen();
  hints.draw();
  EXPECT_GT(inkedPixels(), 0);

  banner.linkStateChanged("No gateway. Trying again in 8 s");
  clearTestScreen();
  hints.draw();
  EXPECT_EQ(inkedPixels(), 0);

  banner.linkStateChanged("");
  clearTestScreen();
  hints.draw();
  EXPECT_GT(inkedPixels(), 0) << "back when the link is";
}

}  // namespace
