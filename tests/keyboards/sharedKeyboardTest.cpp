// The choice of the shared keyboard: made once, from the first word only, exactly.
#include <gtest/gtest.h>

#include <ostream>

#include "keyboards/chordKeyboard.h"
#include "keyboards/gridEngine.h"
#include "keyboards/gridKeyboard.h"
#include "keyboards/sharedKeyboard.h"
#include "tests/keyboards/keyboardFolder.h"
#include "tests/support/screenKit.h"

namespace {

struct choiceCase {
  const char* firstWord;
  bool chord;
};

// Shown in test names and failures as the word, not as raw bytes.
void PrintTo(const choiceCase& c, std::ostream* out) { *out << (c.firstWord[0] != 0 ? c.firstWord : "(empty)"); }

// The shared keyboard is reset before and after each test, so every test creates it anew and none
// is left for the next.
class sharedKeyboardChoice : public testing::TestWithParam<choiceCase> {
 protected:
  void SetUp() override { resetSharedKeyboardForTests(); }
  void TearDown() override {
    resetSharedKeyboardForTests();
  }
  keyboardFolder folder;
};

TEST_P(sharedKeyboardChoice, picksTheClassFromTheFirstWord) {
  // createSharedKeyboard returns a reference to the keyboard it holds. Its address is inspected
  // with dynamic_cast to find the class.
  onScreenKeyboard& keyboard = createSharedKeyboard(GetParam().firstWord);
  EXPECT_EQ(dynamic_cast<chordKeyboard*>(&keyboard) != nullptr, GetParam().chord) << GetParam().firstWord;
  EXPECT_EQ(dynamic_cast<gridKeyboard*>(&keyboard) != nullptr, !GetParam().chord) << GetParam().firstWord;
}

INSTANTIATE_TEST_SUITE_P(words, sharedKeyboardChoice,
                         testing::Values(choiceCase{"rivodar", true}, choiceCase{"RIVODAR", false},
                                         choiceCase{"rivodar1", false}, choiceCase{"", false},
                                         choiceCase{"grid", false}));

// The first call, with the empty word, makes a grid keyboard. The second call, with "rivodar",
// returns that same object instead of a chord keyboard, and sharedKeyboard points at it.
TEST_F(sharedKeyboardChoice, isCreatedOnceAndLaterChoicesChangeNothing) {
  onScreenKeyboard& first = createSharedKeyboard("");
  onScreenKeyboard& second = createSharedKeyboard("rivodar");
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(sharedKeyboard.get(), &first);
  EXPECT_NE(dynamic_cast<gridKeyboard*>(sharedKeyboard.get()), nullptr);
}

// All images are red, so the keyboard drawn through sharedKeyboard must start exactly at (228, 6):
// red there, black just to its left and just above.
TEST_F(sharedKeyboardChoice, placesTheGridKeyboardAt228And6) {
  ASSERT_TRUE(startTestScreen());
  const uint32_t fullColours[4] = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
  keyboardFolder::writeGridImages(fullColours, 0xFF0000);
  createSharedKeyboard("");
  clearTestScreen();
  sharedKeyboard->draw();
  EXPECT_EQ(pixelRgb(228, 6), 0xFF0000u);
  EXPECT_EQ(pixelRgb(227, 6), 0x000000u);
  EXPECT_EQ(pixelRgb(228, 5), 0x000000u);
}

}  // namespace
