// The grid keyboard: which key each press makes, its four modes, its drawing and idle hiding.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/renderList.h"
#include "keyboards/chordTables.h"
#include "keyboards/controllerMapping.h"
#include "keyboards/gridEngine.h"
#include "keyboards/gridKeyboard.h"
#include "platform/clock.h"
#include "platform/frameWake.h"
#include "platform/controller.h"
#include "tests/keyboards/keyboardFolder.h"
#include "tests/support/sentenceName.h"
#include "tests/support/screenKit.h"
#include "tests/support/traceCapture.h"

namespace {

// The axis ends and middle: low is zone 0, centre zone 1, high zone 2, so x picks a cell's column
// and y its row.
constexpr int16_t low = -32768, centre = 0, high = 32767;

struct frame {
  uint32_t buttons;
  // The stick defaults to the centre, which selects the middle cell (1,1).
  int16_t x = centre;
  int16_t y = centre;
};

// One row: its frames go to a fresh keyboard one per call, and keys holds one expected key per
// frame, 0 for none.
struct gridCase {
  const char* what;
  std::vector<frame> frames;
  std::vector<int> keys;  // the key of each frame
};

// Shown in test names and failures as its sentence, not as raw bytes.
void PrintTo(const gridCase& c, std::ostream* out) { *out << c.what; }

using enum padButton;

// A {0} frame releases every button. Example: circle with x at centre and y low picks column 1 of
// row 0 and types 'f', that cell's fourth character. One face button acts per press: triangle
// beats circle, square beats cross and circle. R held gives the capitals, L toggles the digits
// page, and R on that page gives symbols.
const gridCase gridCases[] = {
    {"triangle wins over circle pressed in the same frame", {{buttonBit(triangle) | buttonBit(circle), low, low}}, {','}},
    {"square wins over cross and circle", {{buttonBit(square) | buttonBit(cross) | buttonBit(circle), high, high}}, {'x'}},
    {"circle alone types the cell's fourth character", {{buttonBit(circle), centre, low}}, {'f'}},
    {"the centre cell's triangle is the apostrophe", {{buttonBit(triangle)}}, {'\''}},
    {"the digits page has symbols on triangle",
     {{buttonBit(l)}, {0}, {buttonBit(triangle), low, low}, {0}, {buttonBit(triangle), high, centre}, {0}, {buttonBit(triangle)}},
     {0, 0, '.', 0, '@', 0, 8}},
    {"holding cross does not repeat; releasing re-arms it",
     {{buttonBit(cross)}, {buttonBit(cross)}, {buttonBit(cross)}, {0}, {buttonBit(cross)}}, {' ', 0, 0, 0, ' '}},
    {"a second button pressed while the first is held does nothing",
     {{buttonBit(cross), low, low}, {buttonBit(cross) | buttonBit(square), low, low}, {0}, {buttonBit(square), low, low}}, {'b', 0, 0, 'a'}},
    {"the digits page types digits with circle and the 0 with cross",
     {{buttonBit(l)}, {0}, {buttonBit(square), low, low}, {0}, {buttonBit(circle), low, low}, {0}, {buttonBit(circle), high, high},
      {0}, {buttonBit(cross), high, high}, {0}, {buttonBit(cross)}, {0}, {buttonBit(square)}},
     {0, 0, 0, 0, '1', 0, '9', 0, '0', 0, ' ', 0, 0}},
    {"L again returns to the letters", {{buttonBit(l)}, {0}, {buttonBit(l)}, {0}, {buttonBit(square), low, low}}, {0, 0, 0, 0, 'a'}},
    {"R held with the stick pushed left types the underscore", {{buttonBit(r) | buttonBit(triangle), low, centre}}, {'_'}},
    {"releasing R returns to lower case without a key",
     {{buttonBit(r) | buttonBit(cross), high, high}, {buttonBit(r), high, high}, {0, high, high}, {buttonBit(cross), high, high}},
     {'Y', 0, 0, 'y'}},
    {"R may stay held across presses", {{buttonBit(r) | buttonBit(square)}, {buttonBit(r)}, {buttonBit(r) | buttonBit(circle)}}, {'M', 0, 'N'}},
    {"L with R held toggles between capitals and symbols",
     {{buttonBit(r) | buttonBit(l)}, {buttonBit(r)}, {buttonBit(r) | buttonBit(square), low, low}, {buttonBit(r)}, {buttonBit(r) | buttonBit(triangle), high, high}},
     {0, 0, '(', 0, '*'}},
    {"a face button wins over L, which then does not toggle",
     {{buttonBit(l) | buttonBit(square), low, low}, {0}, {buttonBit(square), low, low}}, {'a', 0, 'a'}},
    {"R held with up asks for the next variant of the character before the cursor, again at each press of up",
     {{buttonBit(r)}, {buttonBit(r) | buttonBit(up)}, {buttonBit(r)}, {buttonBit(r) | buttonBit(up)}, {0}},
     {0, keyNextVariant, 0, keyNextVariant, 0}},
    {"R held with down asks for the variant before, not Enter", {{buttonBit(r)}, {buttonBit(r) | buttonBit(down)}, {0}, {buttonBit(down)}},
     {0, keyPreviousVariant, 0, 10}},
    {"the d-pad deletes, enters and moves the cursor",
     {{buttonBit(down)}, {0}, {buttonBit(up)}, {0}, {buttonBit(left)}, {0}, {buttonBit(right)}}, {10, 0, 8, 0, 1, 0, 2}},
    {"select and start give their own codes", {{buttonBit(padButton::select)}, {0}, {buttonBit(start)}}, {3, 0, 4}},
    {"select held after another button gives nothing", {{buttonBit(up)}, {buttonBit(up) | buttonBit(padButton::select)}, {buttonBit(padButton::select)}},
     {8, 0, 0}},
    {"home and hold are not keys", {{buttonBit(home) | buttonBit(hold)}}, {0}},
    {"R tapped alone takes the first offered word on its release", {{buttonBit(r)}, {buttonBit(r)}, {0}}, {0, 0, keyOfferFirst}},
    {"R held with left or right takes the second or third word and its release takes nothing",
     {{buttonBit(r)}, {buttonBit(r) | buttonBit(left)}, {buttonBit(r)}, {buttonBit(r) | buttonBit(right)}, {0}}, {0, keyOfferSecond, 0, keyOfferThird, 0}},
    {"R with a face button types a capital and its release takes no word",
     {{buttonBit(r)}, {buttonBit(r) | buttonBit(cross), high, high}, {buttonBit(r)}, {0}}, {0, 'Y', 0, 0}},
    {"R pressed while a face button is held takes no word",
     {{buttonBit(cross)}, {buttonBit(cross) | buttonBit(r)}, {buttonBit(r)}, {0}}, {' ', 0, 0, 0}},
    {"moving the stick while R is held still takes the first word", {{buttonBit(r)}, {buttonBit(r), low, low}, {0, low, low}}, {0, 0, keyOfferFirst}},
};

class gridFixture : public testing::Test {
 protected:
  // A fixed clock makes the idle hiding depend only on the advances the tests make.
  void SetUp() override { platform::setFixedClock(10000); }
  void TearDown() override {
    platform::clearControllerState();
    // The controller state and the clock are shared, so each test leaves them cleared and real.
    platform::useRealClock();
  }
  static int press(onScreenKeyboard& keyboard, const frame& f) {
    // setControllerState takes buttons then the x and y axes; one pad frame is read per call,
    // giving one key or 0.
    platform::setControllerState(f.buttons, f.x, f.y);
    return keyboard.readKey(platform::readPadFrame());
  }
  keyboardFolder folder;  // no images unless a test writes them
};

// Gets the fixture's fixed clock and folder as well as the row parameter.
class gridKeyTable : public gridFixture, public testing::WithParamInterface<gridCase> {};

TEST_P(gridKeyTable, makesTheExpectedKeys) {
  const gridCase& row = GetParam();
  gridKeyboard keyboard;
  std::vector<int> keys;
  for (const frame& f : row.frames) keys.push_back(press(keyboard, f));
  EXPECT_EQ(keys, row.keys) << row.what;
}

INSTANTIATE_TEST_SUITE_P(presses, gridKeyTable, testing::ValuesIn(gridCases),
                         [](const testing::TestParamInfo<gridCase>& info) { return sentenceName(info.param.what); });

TEST_F(gridFixture, theCharacterTableHoldsEveryPrintableCharacterOnce) {
  std::string all;
  // gridCharTable is indexed by mode, row, column and then the character of each of the four face
  // buttons.
  for (const auto& mode : gridCharTable) {
    for (const auto& row : mode) {
      for (const auto& cell : row) {
        for (int button = 0; button < 4; ++button) {
          // Only characters above the space are gathered, so 0 and the space are left out.
          if (cell[button] > ' ') all += cell[button];
        }
        // The fifth slot of every cell is 0, so each cell reads as a string of its four
        // characters.
        EXPECT_EQ(cell[4], 0);
      }
    }
  }
  std::string expected;
  for (char c = '!'; c <= '~'; ++c) expected += c;
  std::string sorted = all;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // After sorting and dropping duplicates, every printable character from '!' to '~' must be
  // present and nothing else.
  EXPECT_EQ(sorted, expected);
  // Letters and digits appear once; punctuation may appear on both the letters and symbols pages.
  for (char c : std::string("abcxyzABCXYZ0159")) EXPECT_EQ(std::count(all.begin(), all.end(), c), 1) << c;
}

TEST(keyboardTables, theChordKeyboardTypesEveryCharacterTheGridKeyboardTypes) {
  std::string chordTypes;
  for (int chord = 0; chord < chordCount; ++chord) {
    for (int layer = 0; layer < chordLayers; ++layer) {
      // Slots 0 and 2 are the plain and shifted characters of each chord's key code.
      for (int slot : {0, 2}) chordTypes += static_cast<char>(asciiTable[chordTable[chord][layer]][slot]);
    }
  }
  std::string missing;
  for (const auto& mode : gridCharTable) {
    for (const auto& row : mode) {
      for (const auto& cell : row) {
        for (int button = 0; button < 4; ++button) {
          const char c = cell[button];
          // A 0 slot is skipped; any other grid character not found in chordTypes is collected so
          // the failure shows it.
          if (c != 0 && chordTypes.find(c) == std::string::npos) missing += c;
        }
      }
    }
  }
  EXPECT_EQ(missing, "");
}

TEST_F(gridFixture, movingTheStickWithoutAKeyAsksForARedrawAndCountsAsActivity) {
  gridKeyboard keyboard;
  keyboard.draw();
  EXPECT_FALSE(keyboard.needsRedraw());
  // 4000 ms idle so far, under idleHideMs, so the keyboard is still shown.
  platform::advanceFixedClock(4000);
  EXPECT_EQ(press(keyboard, {0, low, centre}), 0);
  // The stick moved to the left column, which makes no key but moves the highlight.
  EXPECT_TRUE(keyboard.needsRedraw());
  keyboard.draw();
  EXPECT_FALSE(keyboard.needsRedraw());
  platform::advanceFixedClock(4000);  // 8000 ms after the start, 4000 after the move
  // 8000 ms since the start but only 4000 since the move, so the move restarted the idle time and
  // nothing hides yet.
  EXPECT_FALSE(keyboard.needsRedraw());
}

TEST_F(gridFixture, pressingOrReleasingRAsksForARedraw) {
  gridKeyboard keyboard;
  keyboard.draw();
  press(keyboard, {buttonBit(r)});
  // Pressing R switches to the capitals, which must be drawn.
  EXPECT_TRUE(keyboard.needsRedraw());
  keyboard.draw();
  press(keyboard, {buttonBit(r)});
  // R held unchanged asks for nothing more; its release returns to the lower case and does.
  EXPECT_FALSE(keyboard.needsRedraw());
  press(keyboard, {0});
  EXPECT_TRUE(keyboard.needsRedraw());
}

TEST_F(gridFixture, hidingAfterFiveIdleSecondsAsksForExactlyOneRedraw) {
  gridKeyboard keyboard;
  traceCapture trace;
  keyboard.draw();
  EXPECT_TRUE(trace.contains("Drawing Keyboard at (1,1)"));
  trace.clear();
  platform::advanceFixedClock(idleHideMs);
  // Hiding needs more than idleHideMs idle, so exactly idleHideMs does not hide.
  EXPECT_FALSE(keyboard.needsRedraw()) << "exactly 5000 ms is not yet idle";
  platform::advanceFixedClock(1);
  int redraws = 0;
  // Ten polls over another 100 ms find the hiding redraw only once; after that draw the keyboard
  // stays hidden.
  for (int poll = 0; poll < 10; ++poll) {
    if (keyboard.needsRedraw()) {
      ++redraws;
      keyboard.draw();
    }
    platform::advanceFixedClock(10);
  }
  EXPECT_EQ(redraws, 1);
  EXPECT_TRUE(trace.lines().empty()) << "a hidden keyboard draws nothing";
  // A press while hidden still types, and shows the keyboard again.
  EXPECT_EQ(press(keyboard, {buttonBit(cross)}), ' ');
  EXPECT_TRUE(keyboard.needsRedraw());
  keyboard.draw();
  EXPECT_TRUE(trace.contains("Drawing Keyboard at (1,1)"));
}

TEST_F(gridFixture, whileShownTheKeyboardGivesTheFrameItsHidingTimeAndNothingOnceHidden) {
  gridKeyboard keyboard;
  keyboard.draw();
  // Hiding falls on the first millisecond past idleHideMs after the draw.
  const uint32_t hidingAt = platform::nowMs() + idleHideMs + 1;
  platform::forgetFrameMarks();
  EXPECT_FALSE(keyboard.needsRedraw());
  // While shown, needsRedraw hands the frame that time as its deadline, so a sleeping loop wakes
  // for the hiding.
  EXPECT_EQ(platform::frameDeadline(), std::optional<uint32_t>(hidingAt));
  // A main loop that slept until then hides it in that very frame.
  platform::setFixedClock(hidingAt);
  platform::forgetFrameMarks();
  EXPECT_TRUE(keyboard.needsRedraw());
  keyboard.draw();
  EXPECT_FALSE(platform::frameDeadline().has_value()) << "a hidden keyboard has nothing due";
  // A key shows it again, and the hiding time moves with it.
  platform::advanceFixedClock(3000);
  EXPECT_EQ(press(keyboard, {buttonBit(cross)}), ' ');
  platform::forgetFrameMarks();
  EXPECT_TRUE(keyboard.needsRedraw());
  // The key 3000 ms after the hiding moves the deadline to that key's time plus idleHideMs plus 1.
  EXPECT_EQ(platform::frameDeadline(), std::optional<uint32_t>(hidingAt + 3000 + idleHideMs + 1));
  platform::forgetFrameMarks();
}

TEST_F(gridFixture, activationShowsTheHiddenKeyboardAgain) {
  gridKeyboard keyboard;
  keyboard.draw();
  platform::advanceFixedClock(idleHideMs + 1);
  ASSERT_TRUE(keyboard.needsRedraw());
  keyboard.draw();
  ASSERT_FALSE(keyboard.needsRedraw());
  // activate asks for a redraw though no time passed and no key was pressed.
  keyboard.activate();
  EXPECT_TRUE(keyboard.needsRedraw());
  traceCapture trace;
  keyboard.draw();
  EXPECT_TRUE(trace.contains("Drawing Keyboard at (1,1)"));
}

TEST_F(gridFixture, missingImagesAreReportedOnceAndTheKeyboardStillTypes) {
  ASSERT_TRUE(startTestScreen());
  keyboardFolder::writeImage("./graphics/keys.png", 172, 172, 0xFF0000);  // the rest are missing
  traceCapture trace;
  gridKeyboard keyboard;
  // The constructor reports the missing images in one line and holds none.
  EXPECT_EQ(trace.lines(), std::vector<std::string>{"Error! out of memory loading keyboard."});
  EXPECT_FALSE(keyboard.imagesLoaded());
  keyboard.setPosition(228, 6);
  // With the stick at low, low, square types 'a' even without images.
  EXPECT_EQ(press(keyboard, {buttonBit(square), low, low}), 'a');
  clearTestScreen();
  keyboard.draw();
  EXPECT_EQ(pixelRgb(240, 20), 0x000000u) << "nothing is drawn without images";
}

TEST_F(gridFixture, drawsTheModesImageAndHighlightsTheSelectedCell) {
  ASSERT_TRUE(startTestScreen());
  const uint32_t fullColours[4] = {0xFF0000, 0x0000FF, 0xFFFF00, 0x00FFFF};
  // One colour per mode image, and green for the highlighted cell's tile.
  keyboardFolder::writeGridImages(fullColours, 0x00FF00);
  gridKeyboard keyboard;
  ASSERT_TRUE(keyboard.imagesLoaded());
  keyboard.setPosition(228, 6);
  // high, high picks the bottom-right cell; its tile starts 86 pixels right of and below the
  // keyboard's corner.
  press(keyboard, {0, high, high});  // bottom-right cell: tile at (228 + 86, 6 + 86)
  clearTestScreen();
  keyboard.draw();
  EXPECT_EQ(pixelRgb(228, 6), 0xFF0000u);
  // The image begins exactly at the position given; one pixel to its left is untouched.
  EXPECT_EQ(pixelRgb(227, 6), 0x000000u);
  EXPECT_EQ(pixelRgb(228 + 86, 6 + 86), 0x00FF00u);
  // The highlight tile covers 64 by 64 pixels from its corner, and the pixel just above and left
  // of it still shows the mode image.
  EXPECT_EQ(pixelRgb(228 + 86 + 63, 6 + 86 + 63), 0x00FF00u);
  EXPECT_EQ(pixelRgb(228 + 85, 6 + 85), 0xFF0000u);
  press(keyboard, {buttonBit(r)});
  keyboard.draw();
  EXPECT_EQ(pixelRgb(228, 6), fullColours[1]) << "capitals while R is held";
  // R is released before L is pressed, so L acts alone and switches to the digits page.
  press(keyboard, {0});
  press(keyboard, {buttonBit(l)});
  keyboard.draw();
  EXPECT_EQ(pixelRgb(228, 6), fullColours[2]) << "digits after L";
  press(keyboard, {0});
  // R held on the digits page gives the fourth image, the symbols.
  press(keyboard, {buttonBit(r)});
  keyboard.draw();
  EXPECT_EQ(pixelRgb(228, 6), fullColours[3]) << "symbols: digits page with R held";
}

// Mode colours of the images the next two tests write.
constexpr uint32_t lazyColours[4] = {0xFF0000, 0x0000FF, 0xFFFF00, 0x00FFFF};

// The images are checked when the keyboard is made and decoded for good when it is first drawn.
TEST_F(gridFixture, imagesAreDecodedWhenTheKeyboardIsFirstDrawnAndKept) {
  ASSERT_TRUE(startTestScreen());
  keyboardFolder::writeGridImages(lazyColours, 0x00FF00);
  gridEngine engine;
  // The engine is used without a keyboard around it, so it is given the screen to draw on and its
  // position directly.
  engine.setTarget(screenSurface);
  engine.setPosition(228, 6);
  EXPECT_TRUE(engine.imagesLoaded());
  EXPECT_FALSE(engine.imagesDecoded()) << "nothing is held before the keyboard is shown";
  traceCapture trace;
  clearTestScreen();
  engine.draw();
  EXPECT_TRUE(engine.imagesDecoded());
  EXPECT_EQ(pixelRgb(228, 6), lazyColours[0]);
  // Removing the folder after the first draw shows later draws do not read the files again.
  std::filesystem::remove_all("./graphics");
  clearTestScreen();
  engine.draw();
  EXPECT_EQ(pixelRgb(228, 6), lazyColours[0]) << "decoded images stay when the files go";
  // Only the two draw lines: nothing is reported once the images are decoded.
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"Drawing Keyboard at (1,1)", "Drawing Keyboard at (1,1)"}));
}

TEST_F(gridFixture, imagesGoneBeforeTheFirstDrawAreReportedOnceAndNothingIsDrawn) {
  ASSERT_TRUE(startTestScreen());
  keyboardFolder::writeGridImages(lazyColours, 0x00FF00);
  gridKeyboard keyboard;
  ASSERT_TRUE(keyboard.imagesLoaded());
  keyboard.setPosition(228, 6);
  // One mode image goes after the constructor checked it but before the first draw decodes the
  // images.
  std::filesystem::remove("./graphics/nums_s_c.png");
  traceCapture trace;
  clearTestScreen();
  keyboard.draw();
  EXPECT_EQ(pixelRgb(228, 6), 0x000000u);
  // Failing to decode at the first draw turns imagesLoaded false.
  EXPECT_FALSE(keyboard.imagesLoaded());
  keyboard.activate();
  keyboard.draw();
  // The error appears once, at the first draw; the draw after activate does not report it again.
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"Drawing Keyboard at (1,1)", "Error! out of memory loading keyboard.",
                                                     "Drawing Keyboard at (1,1)"}));
  EXPECT_EQ(press(keyboard, {buttonBit(square), low, low}), 'a') << "the keyboard still types";
}

}  // namespace
