// The text line input on screen with the shipped images: the grid keyboard in its four modes and
// the chord chart. Screenshots go to WEMBO_SCREENSHOT_DIR when it names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "graphics/compactImage.h"
#include "graphics/drawable.h"
#include "graphics/font.h"
#include "graphics/renderList.h"
#include "keyboards/chordDecoder.h"
#include "keyboards/chordKeyboard.h"
#include "keyboards/controllerMapping.h"
#include "keyboards/gridEngine.h"
#include "keyboards/keyboardChoice.h"
#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/screenshot.h"
#include "tests/keyboards/keyboardFolder.h"
#include "tests/support/screenKit.h"
#include "tests/support/shotComparison.h"
#include "tests/ui/inputScreenFixture.h"
#include "ui/textInputKit.h"
#include "ui/textLineInput.h"
#include "ui/windowManager.h"

namespace {

// The red checks in the full-line test treat the line as 79 columns of 6 pixels from x = 2 at y =
// 234, which matches these arguments.
class shownInput : public textLineInput {
 public:
  shownInput(windowManager& windows, textInputKit& kit) : textLineInput(windows, kit) {
    initInput(79, 2, 234, 0x000000FF);
  }
  // Enter keeps this input current instead of switching to another window.
  windowName onEnter() override { return name; }
};

class textLineInputScreens : public inputScreenFixture {};

TEST_F(textLineInputScreens, theGridKeyboardShowsADifferentFaceInEachMode) {
  textInputKit kit(keyboardFromChoiceFile("./wembo.cfg"));
  shownInput input(windows, kit);
  input.show();
  type(input, buttonBit(padButton::square), -32768, -32768);  // a
  type(input, 0);
  type(input, (buttonBit(padButton::r)) | (buttonBit(padButton::cross)), 32767, 32767);  // Y
  type(input, buttonBit(padButton::r));
  // The stick held fully to one corner picks a key. Cross with R held gives a capital.
  EXPECT_EQ(input.getText(), U"aY");
  const SDL_Rect keyboardArea{228, 6, 172, 172};
  // Buttons are released before each screenshot where the next face needs a fresh press.
  type(input, 0);
  // Only the keyboard area is summed, so the caret and the typed text cannot tell the faces apart.
  // Each face must differ from the one before, and letters from symbols.
  const uint32_t letters = screen(input, "grid-letters", keyboardArea);
  type(input, buttonBit(padButton::r));
  const uint32_t capitals = screen(input, "grid-capitals", keyboardArea);
  type(input, 0);
  type(input, buttonBit(padButton::l));
  type(input, 0, 32767, 0);
  const uint32_t digits = screen(input, "grid-digits", keyboardArea);
  type(input, buttonBit(padButton::r), 32767, 0);
  const uint32_t symbols = screen(input, "grid-symbols", keyboardArea);
  EXPECT_NE(letters, capitals);
  EXPECT_NE(capitals, digits);
  EXPECT_NE(digits, symbols);
  EXPECT_NE(letters, symbols);
}

TEST_F(textLineInputScreens, theChordChartCoversTheScreenWithTheLayerBadge) {
  // Names the chord keyboard in the choice file before the kit reads it.
  keyboardFolder::writeChoice("rivodar");
  textInputKit kit(keyboardFromChoiceFile("./wembo.cfg"));
  shownInput input(windows, kit);
  input.show();
  type(input, 0);
  type(input, buttonBit(padButton::r));
  type(input, 0);
  const SDL_Rect badgeArea{430, 18, 40, 20};
  const uint32_t lettersBadge = screen(input, "chord-chart-letters", badgeArea);
  type(input, buttonBit(padButton::left));
  type(input, (buttonBit(padButton::left)) | (buttonBit(padButton::cross)));
  type(input, 0);
  // A dynamic_cast on a reference throws if the kit's keyboard is not a chord keyboard. Left with
  // cross must have moved it to layer 1.
  ASSERT_EQ(dynamic_cast<chordKeyboard&>(*kit.keyboard()).layer(), 1);
  const uint32_t digitsBadge = screen(input, "chord-chart-digits", badgeArea);
  // Only the badge is compared, so the layer change must show there.
  EXPECT_NE(lettersBadge, digitsBadge);
}

TEST_F(textLineInputScreens, aFullLongLineShowsItsEndWithTheMarkBeforeAndTheFullSignInRed) {
  // No keyboard is needed: the text is set directly.
  textInputKit kit(nullptr);
  shownInput input(windows, kit);
  input.setCapacity(120);
  input.show();
  std::u32string text;
  // 24 copies of five characters make 120. Adding "the end" gives 127, which the capacity cuts
  // back to 120.
  for (int i = 0; i < 24; ++i) text += U"caf\u00E9 ";
  input.setText(text + U"the end");
  ASSERT_EQ(input.getText().size(), 120u);
  screen(input, "long-line-full", {0, 0, 480, 272});
  // This shot is written to the working folder whatever the variable says, because the reference
  // comparison reads it from there. An empty result means the images match.
  platform::writeScreenshot("long-line-full.png", nullptr);
  EXPECT_EQ(compareWithReference("long-line-full.png", "input-long-line-full.png"), "");
  // The sign is drawn in red at the line's right end: "full" takes its last four columns.
  EXPECT_GT(redPixels("long-line-full.png", 2 + 75 * 6, 234, 2 + 79 * 6, 247), 10);
  // Columns 0 to 74 hold no red, so the sign stays within x = 452 to 476, the last four of the 79
  // columns.
  EXPECT_EQ(redPixels("long-line-full.png", 2, 234, 2 + 74 * 6, 247), 0);
}

}  // namespace
