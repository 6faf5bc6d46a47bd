// The main menu on the wired screen: wrapping rows, quit, the way back, fresh forms and the
// keyboard switch.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gateway/imServers.h"
#include "keyboards/chordKeyboard.h"
#include "keyboards/gridKeyboard.h"
#include "text/textConversions.h"
#include "tests/support/screenFixture.h"
#include "tests/support/traceCapture.h"
#include "ui/accountForm.h"
#include "ui/mainMenu.h"

namespace {

// Joins the form's prompt rows into one string with '|' after each, dropping the trailing blanks,
// so "Enter details for your AIM Account " becomes "Enter details for your AIM Account|"; the
// expected prompts below are written in this form.
std::string promptOf(const accountForm& form) {
  std::string shown;
  for (const textLine& line : form.promptLayout.lines) {
    std::string row;
    for (const textRun& run : line.runs) row += toNarrow(run.text);
    // The layout keeps the blank after a word that fits.
    while (!row.empty() && row.back() == ' ') row.pop_back();
    // A row left empty after trimming adds nothing, not even a '|'.
    if (!row.empty()) shown += row + '|';
  }
  return shown;
}

// Select opens the menu as window 2. From row 0, up wraps to the quit row and down wraps back to
// 0. Up once more reaches quit, and cross there makes the frame report false, which ends the loop.
TEST(mainMenuScreen, the_rows_wrap_around_and_cross_on_the_last_row_quits) {
  screenFixture screen;
  ASSERT_TRUE(screen.press(held::select));
  ASSERT_EQ(screen.currentIndex(), 2);
  screen.snapshot("menu");
  // Setting the row directly starts the wrap check from row 0 without counting presses from the
  // opening row.
  screen.menu->selected = 0;
  screen.press(held::up);
  EXPECT_EQ(screen.menu->selected, mainMenu::quitRow);
  screen.press(held::down);
  EXPECT_EQ(screen.menu->selected, 0);
  screen.press(held::up);
  EXPECT_FALSE(screen.frame(held::cross));
}

// The menu first opens on the XMPP row. Cross opens that form and select cancels it. One row down
// is the keyboard row, and that row must still be selected after a trip to the contacts and back.
TEST(mainMenuScreen, it_first_opens_on_the_xmpp_row_and_then_on_the_row_it_was_left_on) {
  screenFixture screen;
  ASSERT_TRUE(screen.press(held::select));
  ASSERT_EQ(screen.currentIndex(), 2);
  EXPECT_EQ(screen.menu->selected, mainMenu::openingRow);
  // Cross at once opens the form of the one network the gateway takes.
  ASSERT_TRUE(screen.press(held::cross));
  accountForm* form = screen.openForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->accountKind, accountType::xmpp);
  screen.press(held::select);  // the form's cancel
  ASSERT_EQ(screen.currentIndex(), 2);
  // Moves off the opening row, so the later check can tell "kept" from "reset to the opening row".
  screen.press(held::down);
  screen.press(held::select);  // back to the contacts
  ASSERT_EQ(screen.currentIndex(), 0);
  screen.press(held::select);
  ASSERT_EQ(screen.currentIndex(), 2);
  EXPECT_EQ(screen.menu->selected, mainMenu::keyboardRow) << "a later opening keeps the row last left";
}

// Start does what cross does: on the keyboard row it opens no window, on each network row it opens
// a form, and on the quit row it ends the loop.
TEST(mainMenuScreen, start_on_the_quit_row_also_ends_the_loop_and_other_rows_do_not) {
  screenFixture screen;
  screen.press(held::select);
  screen.menu->selected = mainMenu::keyboardRow;
  ASSERT_TRUE(screen.press(held::start));
  EXPECT_EQ(screen.currentIndex(), 2) << "the keyboard row opens nothing";
  EXPECT_EQ(screen.openForm(), nullptr);
  // Rows before the keyboard row are the network rows; each form is cancelled so the next row
  // starts from the menu again.
  for (int row = 0; row < mainMenu::keyboardRow; ++row) {
    screen.menu->selected = row;
    ASSERT_TRUE(screen.press(held::start)) << "row " << row;
    ASSERT_NE(screen.openForm(), nullptr);
    screen.press(held::select);  // the form's cancel
    ASSERT_EQ(screen.currentIndex(), 2);
  }
  screen.menu->selected = mainMenu::quitRow;
  EXPECT_FALSE(screen.frame(held::start));
}

// The menu must return to window 0 or 1, whichever it was entered from. A form opened and
// cancelled in between must not overwrite that way back.
TEST(mainMenuScreen, select_returns_to_the_window_the_menu_was_entered_from_even_after_a_form) {
  struct returnCase {
    const char* what;
    bool fromChat;
    bool visitForm;
  };
  const std::vector<returnCase> cases = {
      {"from the contacts box", false, false},
      {"from the chat input", true, false},
      {"from the contacts box, back from a form", false, true},
      {"from the chat input, back from a form", true, true},
  };
  for (const returnCase& c : cases) {
    SCOPED_TRACE(c.what);
    screenFixture screen;
    // Window 0 is the contacts box; cross from it enters the chat input, window 1.
    const int from = c.fromChat ? 1 : 0;
    if (c.fromChat) {
      screen.press(held::cross);
      ASSERT_EQ(screen.currentIndex(), 1);
    }
    screen.press(held::select);
    ASSERT_EQ(screen.currentIndex(), 2);
    if (c.visitForm) {
      screen.press(held::cross);
      ASSERT_EQ(screen.currentIndex(), 3);
      screen.press(held::select);
      ASSERT_EQ(screen.currentIndex(), 2);
      // Contacts, chat and menu remain once the cancelled form is removed.
      EXPECT_EQ(screen.windows.count(), 3) << "the form is deleted when left";
    }
    screen.press(held::select);
    EXPECT_EQ(screen.currentIndex(), from);
  }
}

// Three presses up from the opening XMPP row, row 5, land on row 2, the MSN row. Cancelling a
// half-filled form and opening the row again must give new empty fields, not the old ones.
TEST(mainMenuScreen, each_activation_of_a_row_makes_a_fresh_empty_form) {
  screenFixture screen;
  screen.press(held::select);
  screen.press(held::up);
  screen.press(held::up);
  screen.press(held::up);
  screen.press(held::cross);
  accountForm* first = screen.openForm();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->accountKind, accountType::msn);
  EXPECT_EQ(first->name, windowName::overMenu);
  // Square types 'm' on the grid keyboard, and down acts as Enter, moving the focus from the user
  // field to the password.
  screen.press(held::square);  // 'm' into the user field
  screen.press(held::down);    // Enter: on to the password
  ASSERT_EQ(toNarrow(first->userField->getText()), "m");
  ASSERT_EQ(first->focus, 1);
  // After the cancel no form is open, so the next cross must build a new one.
  screen.press(held::select);
  ASSERT_EQ(screen.openForm(), nullptr);

  EXPECT_EQ(screen.menu->selected, 2) << "the menu keeps its row";
  screen.press(held::cross);
  accountForm* second = screen.openForm();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->accountKind, accountType::msn);
  EXPECT_TRUE(second->userField->getText().empty());
  EXPECT_TRUE(second->passwordField->getText().empty());
  EXPECT_EQ(second->focus, 0);
}

TEST(mainMenuScreen, each_row_opens_the_form_of_its_network_with_its_prompt) {
  // Built from the shared domain constant, so the expected GTalk prompt follows whatever that
  // constant holds.
  const std::string gtalkDomain = std::string("'@") + gtalkMailDomain + "'.";
  const std::vector<std::pair<int, std::string>> rows = {
      {0, "Enter details for your AIM Account|"},
      {1, "Enter details for your ICQ Account|Your username is your ICQ number|"},
      // The example address does not fit after the colon and takes the third row.
      {2, "Enter details for your MSN Account|Full email address, like:|someone@hotmail.com|"},
      {3, "Enter details for your GTalk Account|You do not need to add " + gtalkDomain + "|It is done automatically.|"},
      {4, "Enter details for your Yahoo Account|"},
      {5, "Enter details for your XMPP Account|Address like you@example.org. Server only|if not the domain: "
          "host or host:port|"},
  };
  screenFixture screen;
  screen.press(held::select);
  for (const auto& [row, prompt] : rows) {
    SCOPED_TRACE(row);
    screen.menu->selected = row;
    screen.press(held::cross);
    accountForm* form = screen.openForm();
    ASSERT_NE(form, nullptr);
    // The row index and the account type line up: rows 0 to 5 give the types in the same order.
    EXPECT_EQ(form->accountKind, accountType{row});
    EXPECT_EQ(form->returnTo, windowName::menu);
    EXPECT_EQ(promptOf(*form), prompt);
    screen.snapshot("form-" + std::to_string(row));
    screen.press(held::select);
  }
}

// Reads the whole file into one string so its contents can be compared exactly.
std::string fileText(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture starts on the grid keyboard with no choice file. Each cross on the keyboard row
// switches the live keyboard, traces the new kind and rewrites the file so a later start-up reads
// the same kind.
TEST(mainMenuScreen, the_keyboard_row_switches_the_inputs_keyboard_at_once_and_writes_the_choice_file) {
  struct switchCase {
    keyboardKind now;
    const char* trace;
    const char* file;
  };
  // From the grid (no choice file) to the chord keyboard and back.
  const std::vector<switchCase> steps = {
      {keyboardKind::chord, "Keyboard: chord", "rivodar\n"},
      {keyboardKind::grid, "Keyboard: grid", "grid\n"},
  };
  screenFixture screen;
  ASSERT_EQ(screen.inputKit->kind(), keyboardKind::grid);
  screen.press(held::select);
  screen.press(held::down);
  ASSERT_EQ(screen.menu->selected, mainMenu::keyboardRow);
  for (const switchCase& step : steps) {
    SCOPED_TRACE(step.trace);
    traceCapture trace;
    ASSERT_TRUE(screen.press(held::cross));
    EXPECT_EQ(screen.currentIndex(), 2) << "the menu stays open";
    EXPECT_EQ(screen.inputKit->kind(), step.now);
    onScreenKeyboard* keyboard = screen.inputKit->keyboard();
    // Exactly one of the two casts succeeds, so the object in use, not only the reported kind, has
    // changed.
    EXPECT_EQ(dynamic_cast<chordKeyboard*>(keyboard) != nullptr, step.now == keyboardKind::chord);
    EXPECT_EQ(dynamic_cast<gridKeyboard*>(keyboard) != nullptr, step.now == keyboardKind::grid);
    EXPECT_TRUE(trace.contains(step.trace));
    EXPECT_EQ(fileText(keyboardChoicePath), step.file);
    EXPECT_EQ(keyboardKindOf(readChoiceWord(keyboardChoicePath)), step.now) << "the next start-up reads it back";
    screen.snapshot(std::string("menu-") + keyboardName(step.now));
  }
}

TEST(mainMenuScreen, the_keyboard_switch_leaves_a_choice_path_that_is_not_a_file_alone) {
  screenFixture screen;
  // Putting a directory where the choice file goes must succeed, which also shows that no file was
  // there at the start.
  ASSERT_EQ(::mkdir(keyboardChoicePath, 0700), 0);
  screen.press(held::select);
  screen.menu->selected = mainMenu::keyboardRow;
  traceCapture trace;
  screen.press(held::cross);
  // The switch applies to this run even though the choice cannot be saved.
  EXPECT_EQ(screen.inputKit->kind(), keyboardKind::chord) << "the run still switches";
  EXPECT_TRUE(trace.contains("Not writing ./wembo.cfg: it is not a regular file"));
  struct stat info {};
  ASSERT_EQ(::stat(keyboardChoicePath, &info), 0);
  // The directory is untouched; removing it afterwards keeps it from affecting later tests.
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  ::rmdir(keyboardChoicePath);
}

}  // namespace
