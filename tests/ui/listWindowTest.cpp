// The list window's shared latch, its precedence rules, its highlight bar; the toggle icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/renderList.h"
#include "keyboards/controllerMapping.h"
#include "platform/controller.h"
#include "tests/support/screenKit.h"
#include "tests/support/traceCapture.h"
#include "ui/listWindow.h"
#include "ui/toggleIcon.h"

namespace {

// Each mask is a single bit, so a frame's held set in the cases below is just their bitwise OR.
constexpr uint32_t up = buttonBit(padButton::up), down = buttonBit(padButton::down), cross = buttonBit(padButton::cross),
                   select = buttonBit(padButton::select), start = buttonBit(padButton::start);

// Four rows that wrap around; the hooks are logged and stay on the window.
class fourRows : public listWindow {
 public:
  // Text starts at (20, 30), rows are 12 pixels apart, row is the first selection and image is the
  // highlight bar.
  fourRows(windowManager& windows, const std::string& image, int32_t row = 0) : listWindow(windows) {
    initList(20, 30, 12, row, image.c_str());
  }
  windowName onMove() override {
    log.push_back("move");
    // The base window has already stepped the selection by one; this wraps it into 0..3. Up from
    // row 0 gives -1, and (-1 + 4) % 4 = 3, which the "up wins over down" case expects.
    selected = (selected + 4) % 4;
    // Returning the window's own name keeps it current; the latch cases check this after every
    // frame.
    return name;
  }
  windowName onActivate() override {
    log.push_back("activate");
    return name;
  }
  windowName onBack() override {
    log.push_back("back");
    return name;
  }
  // The hook names in call order, compared whole against each case's list.
  std::vector<std::string> log;
};

// A solid blue bar 40 by 8 pixels. The bar test's corners (13, 50) and (52, 57) span exactly 40 by
// 8 pixels inclusive.
std::string barImage() { return writeSolidPng("bar-40x8.png", 40, 8, 0x0000FF); }

class listWindowTest : public testing::Test {
 protected:
  // Clears the simulated pad and the render list, so a held button or a queued drawable cannot
  // carry into the next test.
  void TearDown() override {
    platform::clearControllerState();
    renderList.clear();
  }
  // Feeds one frame of held buttons to w.
  windowName frame(listWindow& w, uint32_t held) {
    platform::setControllerState(held);
    return w.handleInput(platform::readPadFrame());
  }
  windowManager windows;
};

// One latch scenario: the buttons held in each frame, then the selection and the hook log expected
// afterwards.
struct latchCase {
  const char* what;
  std::vector<uint32_t> frames;
  int32_t selected;
  std::vector<std::string> hooks;
};

TEST_F(listWindowTest, the_latch_and_precedence_rules_turn_held_buttons_into_single_actions) {
  const std::vector<latchCase> cases = {
      {"down held for many frames moves one row", {down, down, down, down, down}, 1, {"move"}},
      {"one free frame re-arms the latch", {down, down, 0, down}, 2, {"move", "move"}},
      {"the free frame itself does nothing", {down, 0}, 1, {"move"}},
      {"up wins over down", {up | down}, 3, {"move"}},
      {"a move wins over activation", {up | cross}, 3, {"move"}},
      {"activation wins over back", {cross | select}, 0, {"activate"}},
      {"start acts like cross", {start}, 0, {"activate"}},
      {"select goes back", {select}, 0, {"back"}},
      {"releasing one of two held buttons does not re-arm", {cross | select, select, cross}, 0, {"activate"}},
      {"nothing held does nothing", {0, 0}, 0, {}},
  };
  const std::string image = barImage();
  for (const latchCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a released pad and a new list, so a button still latched from the
    // previous case cannot swallow the first press.
    platform::clearControllerState();
    fourRows list(windows, image);
    list.name = windowName::overMenu;
    for (uint32_t held : c.frames) EXPECT_EQ(frame(list, held), windowName::overMenu);
    EXPECT_EQ(list.selected, c.selected);
    EXPECT_EQ(list.log, c.hooks);
  }
}

TEST_F(listWindowTest, a_release_seen_while_another_list_is_current_frees_the_first) {
  const std::string image = barImage();
  // Both lists sit on one window manager and share its latch.
  fourRows a(windows, image), b(windows, image);
  frame(a, down);
  frame(a, down);
  EXPECT_EQ(a.selected, 1);
  frame(b, 0);  // the release happens while b is current
  // The release seen in b's frame freed the shared latch, so a's down counts as a fresh press and
  // moves from row 1 to row 2.
  frame(a, down);
  EXPECT_EQ(a.selected, 2);
}

TEST_F(listWindowTest, a_list_just_shown_takes_no_button_in_its_first_frame_even_one_just_pressed) {
  fourRows list(windows, barImage());
  frame(list, 0);
  list.show();
  EXPECT_TRUE(list.shown);
  // Showing the list queues nothing for rendering by itself.
  EXPECT_TRUE(renderList.empty());
  // The first frame after show takes no button. A cross held through it stays latched until a
  // frame with nothing held.
  frame(list, cross);
  EXPECT_TRUE(list.log.empty());
  frame(list, cross);
  EXPECT_TRUE(list.log.empty()) << "the cross held on arrival acts only once let go";
  frame(list, 0);
  frame(list, cross);
  EXPECT_EQ(list.log, (std::vector<std::string>{"activate"}));
}

TEST_F(listWindowTest, the_bar_is_drawn_under_the_selected_row_only_while_shown_and_selected) {
  ASSERT_TRUE(startTestScreen());
  fourRows list(windows, barImage(), 2);
  // A new list is dirty until its first draw.
  EXPECT_TRUE(list.needsRedraw());
  // Row 2 of rows 12 pixels apart, text at (20, 30): bar from (13, 50) to (52, 57).
  clearTestScreen();
  list.draw();
  EXPECT_FALSE(list.needsRedraw());
  EXPECT_EQ(pixelRgb(13, 50), 0x000000u) << "not shown yet";

  list.show();
  clearTestScreen();
  list.draw();
  EXPECT_EQ(pixelRgb(13, 50), 0x0000FFu);
  EXPECT_EQ(pixelRgb(52, 57), 0x0000FFu);
  // The pixels just left of the bar and just below it stay black, which pins its size to 40 by 8.
  EXPECT_EQ(pixelRgb(12, 50), 0x000000u);
  EXPECT_EQ(pixelRgb(13, 58), 0x000000u);
  // The bar's position is recomputed every time (the blit must not move it).
  clearTestScreen();
  list.draw();
  EXPECT_EQ(pixelRgb(13, 50), 0x0000FFu);

  // A selection of -1 selects no row. No bar appears either at row 0's place (13, 26), which is 24
  // pixels above row 2's, or at row 2's place.
  list.selected = -1;
  clearTestScreen();
  list.draw();
  EXPECT_EQ(pixelRgb(13, 26), 0x000000u);
  EXPECT_EQ(pixelRgb(13, 50), 0x000000u);
  list.hide();
  EXPECT_FALSE(list.shown);
}

TEST_F(listWindowTest, a_missing_highlight_image_is_reported_and_the_list_still_works_without_a_bar) {
  ASSERT_TRUE(startTestScreen());
  traceCapture trace;
  fourRows list(windows, "pics/no-such-bar.png", 0);
  // The image loader reports the failure first, then the list adds its own line naming the path.
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"Unable to load image!",
                                                     "Missing highlight image: pics/no-such-bar.png"}));
  list.show();
  frame(list, 0);
  clearTestScreen();
  list.draw();
  // Without an image nothing is drawn where the bar would be, yet input still moves the selection.
  EXPECT_EQ(pixelRgb(13, 26), 0x000000u);
  frame(list, down);
  EXPECT_EQ(list.selected, 1);
}

TEST_F(listWindowTest, a_toggle_icon_is_dirty_only_when_its_visibility_changes_and_drawn_only_when_visible) {
  ASSERT_TRUE(startTestScreen());
  toggleIcon icon(writeSolidPng("icon-6x6.png", 6, 6, 0xFFFF00).c_str());
  icon.setPosition(200, 100);
  // A new icon is hidden and clean.
  EXPECT_FALSE(icon.needsRedraw());
  clearTestScreen();
  icon.draw();
  EXPECT_EQ(pixelRgb(200, 100), 0x000000u);

  icon.setVisible(true);
  EXPECT_TRUE(icon.needsRedraw());
  icon.draw();
  EXPECT_FALSE(icon.needsRedraw());
  // (205, 105) is the last pixel of the 6 by 6 image placed at (200, 100).
  EXPECT_EQ(pixelRgb(205, 105), 0xFFFF00u);
  icon.setVisible(true);
  // Setting the same visibility again does not dirty the icon.
  EXPECT_FALSE(icon.needsRedraw());
  icon.setVisible(false);
  EXPECT_TRUE(icon.needsRedraw());
}

TEST_F(listWindowTest, a_toggle_icon_without_its_image_is_reported_and_draws_nothing) {
  ASSERT_TRUE(startTestScreen());
  traceCapture trace;
  toggleIcon icon("pics/no-such-icon.png");
  // Only the loader's line appears. Unlike the list, the icon adds no message of its own.
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"Unable to load image!"}));
  icon.setVisible(true);
  clearTestScreen();
  icon.draw();
  EXPECT_EQ(pixelRgb(0, 0), 0x000000u);
  // Drawing clears the dirty flag that setVisible set, even though there is no image.
  EXPECT_FALSE(icon.needsRedraw());
}

}  // namespace
