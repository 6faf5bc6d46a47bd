// The completion strip over a text input, with the shipped word file and images: what each keyboard's
// actions take from it, that it never touches a password, and how it looks (screenshots go to
// WEMBO_SCREENSHOT_DIR when it names a folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/compactImage.h"
#include "graphics/font.h"
#include "graphics/renderList.h"
#include "keyboards/gridEngine.h"
#include "keyboards/keyboardChoice.h"
#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/screenshot.h"
#include "tests/keyboards/keyboardFolder.h"
#include "tests/support/screenKit.h"
#include "tests/ui/inputScreenFixture.h"
#include "ui/formField.h"
#include "ui/textInputKit.h"
#include "ui/textLineInput.h"
#include "ui/windowManager.h"

namespace {

class chatLike : public textLineInput {
 public:
  chatLike(windowManager& windows, textInputKit& kit) : textLineInput(windows, kit) { initInput(79, 2, 234, 0x000000FF); }
  windowName onEnter() override { return name; }
};

// Full stick deflections, used both for the grid's outer cells and for flicks.
constexpr int16_t low = -32768, high = 32767;
constexpr uint32_t r = 1u << static_cast<int>(padButton::r);

uint32_t bit(padButton button) { return buttonBit(button); }

// Widens byte by byte, so it is correct only for ASCII text such as these offers.
std::u32string wide(const std::string& text) { return std::u32string(text.begin(), text.end()); }

class completionStripScreens : public inputScreenFixture {
 protected:
  void SetUp() override {
    inputScreenFixture::SetUp();
    // The kit finds its word file in the working directory; the test without a word file removes
    // this copy before building its kit.
    std::filesystem::copy_file(std::filesystem::path(WEMBO_SOURCE_DIR) / "assets" / "words.dict", "words.dict");
  }
  static void frame(textLineInput& input, uint32_t buttons, int16_t x = 0, int16_t y = 0) { type(input, buttons, x, y); }
  // One lower-case letter or the space on the grid: the stick in its cell, the face button, release.
  static void gridLetter(textLineInput& input, char c) {
    // Only table mode 0, the lower-case letters and space, is searched.
    static const padButton faces[4] = {padButton::triangle, padButton::square, padButton::cross, padButton::circle};
    static const int16_t axis[3] = {low, 0, high};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        for (int face = 0; face < 4; ++face) {
          if (gridCharTable[0][row][column][face] != c) continue;
          frame(input, 0, axis[column], axis[row]);
          frame(input, bit(faces[face]), axis[column], axis[row]);
          frame(input, 0, axis[column], axis[row]);
          // Centring the stick after the release makes each letter start from the middle cell.
          frame(input, 0);
          return;
        }
      }
    }
    // FAIL returns only from this helper; the calling test goes on running.
    FAIL() << "not on the grid's letters: " << c;
  }
  static void gridWord(textLineInput& input, const std::string& word) {
    for (char c : word) gridLetter(input, c);
  }
  // A chord: the first press, released, the second, released.
  static void chord(textLineInput& input, padButton first, padButton second) {
    for (padButton button : {first, second}) {
      frame(input, bit(button));
      frame(input, 0);
    }
  }
  static void flick(textLineInput& input, int16_t x, int16_t y) {
    frame(input, 0, x, y);
    frame(input, 0);
  }
  void shot(textLineInput& input, const std::string& name) { screen(input, name, {0, 0, 0, 0}); }
};

TEST_F(completionStripScreens, theGridTakesTheFirstWordWithRTappedAndTheOthersWithRAndLeftOrRight) {
  textInputKit kit(keyboardFromChoiceFile("./wembo.cfg"));
  ASSERT_NE(kit.predictor(), nullptr);
  chatLike input(windows, kit);
  input.show();
  EXPECT_TRUE(input.offers().empty());
  gridWord(input, "he");
  EXPECT_EQ(input.offers(), (std::vector<std::string>{"here", "her", "he's"}));
  EXPECT_EQ(input.getText(), U"he");  // offered, not typed
  const SDL_Rect stripRow{2, 221, 474, 13};
  const uint32_t withStrip = screen(input, "strip-grid", stripRow);
  // R held, right tapped under it, then R released takes the third offer and adds a space.
  frame(input, r);
  frame(input, r | bit(padButton::right));
  frame(input, r);
  frame(input, 0);
  EXPECT_EQ(input.getText(), U"he's ");
  // After the space, the words that follow; R tapped takes the first.
  ASSERT_FALSE(input.offers().empty());
  const std::string next = input.offers()[0];
  // R tapped alone takes the first of the next-word offers.
  frame(input, r);
  frame(input, 0);
  EXPECT_EQ(input.getText(), U"he's " + std::u32string(next.begin(), next.end()) + U" ");
  // With a letter typed under R, R's release takes nothing.
  gridLetter(input, 'w');
  gridLetter(input, 'h');
  frame(input, r);
  // Cross under R in the bottom-right cell types a capital, so R's release takes nothing and the
  // strip empties.
  frame(input, r | bit(padButton::cross), high, high);
  frame(input, r);
  frame(input, 0);
  EXPECT_EQ(input.getText(), U"he's " + std::u32string(next.begin(), next.end()) + U" whY");
  EXPECT_TRUE(input.offers().empty());
  // The strip row with no offers must look different from the one with offers.
  EXPECT_NE(screen(input, "strip-none", stripRow), withStrip);
}

TEST_F(completionStripScreens, theChordKeyboardTakesTheWordsWithStickFlicks) {
  keyboardFolder::writeChoice("rivodar");
  textInputKit kit(keyboardFromChoiceFile("./wembo.cfg"), keyboardKind::chord);
  chatLike input(windows, kit);
  input.show();
  frame(input, 0);
  chord(input, padButton::triangle, padButton::up);     // w
  chord(input, padButton::circle, padButton::square);   // h
  EXPECT_EQ(input.getText(), U"wh");
  // Four offers are shown; the fourth is taken later by a flick down.
  ASSERT_EQ(input.offers().size(), 4u);
  EXPECT_EQ(std::vector<std::string>(input.offers().begin(), input.offers().begin() + 3),
            (std::vector<std::string>{"what", "what's", "why"}));
  shot(input, "strip-chord");
  flick(input, low, 0);  // left: the third
  EXPECT_EQ(input.getText(), U"why ");
  // After the space: up takes the second word that follows, right the first; each flick one word.
  ASSERT_GE(input.offers().size(), 2u);
  std::u32string expected = U"why " + wide(input.offers()[1]) + U" ";
  // Three frames held up and then centred count as one flick, so only the second offer is added.
  frame(input, 0, 0, low);
  frame(input, 0, 0, low);
  frame(input, 0, 0, low);
  frame(input, 0);
  EXPECT_EQ(input.getText(), expected);
  ASSERT_FALSE(input.offers().empty());
  expected += wide(input.offers()[0]) + U" ";
  flick(input, high, 0);
  EXPECT_EQ(input.getText(), expected);
  // Down takes the fourth.
  ASSERT_EQ(input.offers().size(), 4u);
  // The fourth offer after the previous word, taken by a flick down.
  expected += wide(input.offers()[3]) + U" ";
  flick(input, 0, high);
  EXPECT_EQ(input.getText(), expected);
}

TEST_F(completionStripScreens, aPasswordFieldOffersNothingAndRTappedThereChangesNothing) {
  textInputKit kit(keyboardFromChoiceFile("./wembo.cfg"));
  formField password(windows, kit, 11, 200);
  // Masking alone must empty the offers, as unmasking below brings them back for the same text.
  password.setMasked(true);
  password.show();
  gridWord(password, "he");
  EXPECT_TRUE(password.offers().empty());
  // R tapped in a masked field leaves the text as typed.
  frame(password, r);
  frame(password, 0);
  EXPECT_EQ(password.getText(), U"he");
  password.setMasked(false);
  EXPECT_FALSE(password.offers().empty());
}

TEST_F(completionStripScreens, withoutAWordFileNothingIsOfferedOrLearned) {
  std::filesystem::remove("words.dict");
  textInputKit kit(keyboardFromChoiceFile("./wembo.cfg"));
  // With no word file the kit has no predictor.
  EXPECT_EQ(kit.predictor(), nullptr);
  chatLike input(windows, kit);
  input.show();
  gridWord(input, "he");
  EXPECT_TRUE(input.offers().empty());
  // Without a predictor learning a line writes no words.user.
  kit.learnLine(U"zoltan here");
  EXPECT_FALSE(std::filesystem::exists("words.user"));
}

}  // namespace
