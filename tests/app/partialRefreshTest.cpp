// Refreshes that draw only the changed part of the wired screens: after every step of a session
// the screen holds exactly what a redraw of the whole screen draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/renderList.h"
#include "platform/clock.h"
#include "tests/support/screenFixture.h"
#include "tests/support/screenKit.h"
#include "ui/contactsBox.h"
#include "ui/keyHintLine.h"
#include "ui/linkBanner.h"
#include "ui/screenLayout.h"

namespace {

std::vector<uint32_t> screenPixels() {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < screenRect.h; ++y) {
    for (int x = 0; x < screenRect.w; ++x) pixels.push_back(pixelRgb(x, y));
  }
  return pixels;
}

// How many pixels differ between the two screens, and the rectangle holding them.
std::string differences(const std::vector<uint32_t>& got, const std::vector<uint32_t>& whole) {
  int count = 0;
  int left = screenRect.w, top = screenRect.h, right = -1, bottom = -1;
  for (size_t i = 0; i < got.size() && i < whole.size(); ++i) {
    if (got[i] == whole[i]) continue;
    ++count;
    const int x = static_cast<int>(i % screenRect.w), y = static_cast<int>(i / screenRect.w);
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ, from (" + std::to_string(left) + ", " + std::to_string(top) +
         ") to (" + std::to_string(right) + ", " + std::to_string(bottom) + ")";
}

// The screen as the last refresh left it is what a redraw of the whole screen draws.
void expectWholeRedrawAlike(screenFixture& screen) {
  const std::vector<uint32_t> partial = screenPixels();
  redrawWholeScreen();
  screen.contacts->dirty = true;
  ASSERT_TRUE(refreshScreen());
  EXPECT_EQ(differences(partial, screenPixels()), "");
}

std::string nick(int i) { return "c" + std::string(i < 10 ? "0" : "") + std::to_string(i); }

// Contacts c00 ... on the contacts list.
void joinWithVoice(screenFixture& screen, int count) {
  for (int i = 0; i < count; ++i) {
    screen.gateway.channelChangeCallback(channelChange::join, nick(i));
    screen.gateway.channelChangeCallback(channelChange::voice, nick(i));
  }
}

struct sessionStep {
  const char* what;
  std::function<void(screenFixture&)> act;
};

TEST(partialRefresh, after_every_step_the_screen_is_what_a_whole_redraw_draws) {
  platform::setFixedClock(1000);
  screenFixture screen;
  ASSERT_NE(screenSurface, nullptr);
  joinWithVoice(screen, 30);
  // The status strip as the start-up wires it: the key hint, and the connection line that hides it.
  linkBanner banner;
  constexpr SDL_Rect bannerPlace = placeIn(statusStrip, screenPiece::linkBanner);
  banner.setPosition(bannerPlace.x, bannerPlace.y);
  addToRenderList(&banner);
  keyHintLine hints(&banner);
  constexpr SDL_Rect hintsPlace = placeIn(statusStrip, screenPiece::keyHints);
  hints.setPosition(hintsPlace.x, hintsPlace.y);
  hints.setHint("select: menu, start: contacts, cross: chat");
  addToRenderList(&hints);
  screen.frame(0);
  const auto message = [](const char* from, const char* text) {
    return [=](screenFixture& s) { s.gateway.privateMsgCallback(from, text); };
  };
  const auto press = [](uint32_t buttons) { return [=](screenFixture& s) { s.press(buttons); }; };
  const auto blink = [](screenFixture& s) {
    platform::advanceFixedClock(600);
    s.frame(0);
  };
  const std::vector<sessionStep> steps = {
      {"a message for a conversation that is not shown", message("c05", "hello there")},
      {"the selection moves down", press(held::down)},
      {"a message for the shown conversation", message("c00", "a line for the pane")},
      {"the selection moves down past the last visible row", [](screenFixture& s) {
         for (int i = 0; i < 24; ++i) s.press(held::down);
       }},
      {"a contact leaves", [](screenFixture& s) { s.gateway.channelChangeCallback(channelChange::quit, "c07 bye"); }},
      {"messages for several conversations in one frame", [](screenFixture& s) {
         for (int i = 10; i < 20; ++i) s.gateway.privateMsgCallback(nick(i), "one of many");
       }},
      {"the connection line shows over the key hint", [&banner](screenFixture&) {
         banner.linkStateChanged("Connection lost; next try in 5 s");
       }},
      {"the connection line goes and the key hint shows again", [&banner](screenFixture&) {
         banner.linkStateChanged("");
       }},
      {"into the chat input", press(held::cross)},
      {"the cursor blinks", blink},
      {"the cursor blinks again", blink},
      {"a message arrives while the chat input is current", message("c24", "while typing")},
      {"the cursor blinks while a message arrives", [](screenFixture& s) {
         platform::advanceFixedClock(600);
         s.gateway.privateMsgCallback("c01", "at the blink");
         s.frame(0);
       }},
      {"select opens the main menu", press(held::select)},
  };
  for (const sessionStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(screen);
    screen.frame(0);
    expectWholeRedrawAlike(screen);
  }
  removeFromRenderList(&hints);
  removeFromRenderList(&banner);
  platform::useRealClock();
}

// A line added at the bottom of the shown conversation redraws only the text surface's rows it
// changed (the rest of the surface moves up): the screen must still be what a whole redraw draws,
// for letters that reach into the rows above and below theirs, wide characters, wrapped lines, the
// reader paged back and a keyboard over the area.
TEST(partialRefresh, a_line_for_the_shown_conversation_leaves_what_a_whole_redraw_draws) {
  platform::setFixedClock(1000);
  screenFixture screen;
  ASSERT_NE(screenSurface, nullptr);
  joinWithVoice(screen, 3);
  screen.frame(0);
  screen.press(held::down);  // c00's conversation on screen
  // More lines than the area has rows, so that lines leave it at the top too.
  for (int i = 0; i < 25; ++i) {
    screen.gateway.privateMsgCallback("c00", ("filler " + std::to_string(i) + " gjpqy").c_str());
    screen.frame(0);
  }
  struct lineStep {
    const char* what;
    std::vector<std::string> texts;
    std::function<void(screenFixture&)> before;
  };
  const std::string wrapping(150, 'w');
  const std::vector<lineStep> steps = {
      {"a short line", {"hello"}, nullptr},
      {"letters that reach below the line", {"gjpqy, gjpqy; gjpqy"}, nullptr},
      {"letters that reach above it", {"\u00c9\u00c5\u00ca \u00d1 \u00c7\u00c0"}, nullptr},
      {"wide characters and emoji", {"\u8c22\u8c22 \U0001f600 \u2615 \u3053\u3093"}, nullptr},
      {"a line that wraps over three rows", {wrapping + " end"}, nullptr},
      {"three lines in one frame", {"one", "two gj", "three"}, nullptr},
      {"a line as long as the area's rows together", {std::string(62 * 21, 'x')}, nullptr},
      {"a line while the reader paged back", {"paged back"}, [](screenFixture& s) { s.press(held::l); }},
      // The long line wraps over every row: one page forward is not yet back at the newest.
      {"a line after the reader came back", {"back at the newest"},
       [](screenFixture& s) {
         s.press(held::r);
         s.press(held::r);
       }},
      {"a short line again", {"again"}, nullptr},
  };
  const auto checkFrame = [&screen] {
    screen.frame(0);
    expectWholeRedrawAlike(screen);
  };
  for (const lineStep& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.before) step.before(screen);
    for (const std::string& text : step.texts) screen.gateway.privateMsgCallback("c00", text.c_str());
    checkFrame();
  }
  // Lines whose letters reach into the rows above their own, moved one frame at a time up to the
  // top of the area and out of it.
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE("tall line " + std::to_string(i));
    screen.gateway.privateMsgCallback("c00", i % 2 == 0 ? "\u00c9\u00c5\u00ca \u00d1 \u00c7\u00c0 \u00d6lf" : "gjpqy");
    checkFrame();
  }
  {
    SCOPED_TRACE("a line with the chat input current and the grid keyboard over the area");
    screen.press(held::cross);
    screen.frame(0, stickCentre, stickLow);
    screen.gateway.privateMsgCallback("c00", "under the keyboard");
    checkFrame();
  }
  platform::useRealClock();
}

TEST(partialRefresh, a_blink_alone_refreshes_the_cursor_s_cell_and_nothing_else) {
  platform::setFixedClock(1000);
  screenFixture screen;
  ASSERT_NE(screenSurface, nullptr);
  screen.gateway.channelChangeCallback(channelChange::join, "c00");
  screen.frame(0);
  screen.press(held::cross);  // into the chat input
  screen.frame(0);
  for (int blink = 0; blink < 2; ++blink) {
    SCOPED_TRACE(blink == 0 ? "the cursor shows" : "the cursor goes");
    platform::advanceFixedClock(600);
    ASSERT_TRUE(refreshScreen());
    const SDL_Rect area = lastDrawnArea();
    // The cursor image of the test assets: one text cell's height, a few pixels wide.
    EXPECT_GT(area.w * area.h, 0);
    EXPECT_LE(area.w, 16);
    EXPECT_LE(area.h, 24);
  }
  platform::useRealClock();
}

}  // namespace
