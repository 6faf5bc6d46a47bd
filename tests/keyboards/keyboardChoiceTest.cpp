// The choice of the run's keyboard: from the choice file's first word only, exactly.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "keyboards/chordKeyboard.h"
#include "keyboards/gridEngine.h"
#include "keyboards/gridKeyboard.h"
#include "keyboards/keyboardChoice.h"
#include "tests/keyboards/keyboardFolder.h"
#include "tests/support/screenKit.h"
#include "tests/support/traceCapture.h"

namespace {

// One row of the parameterised choice: the word handed to makeKeyboard, and whether a chord
// keyboard rather than a grid keyboard must come back.
struct choiceCase {
  const char* firstWord;
  bool chord;
};

// Shown in test names and failures as the word, not as raw bytes.
void PrintTo(const choiceCase& c, std::ostream* out) { *out << (c.firstWord[0] != 0 ? c.firstWord : "(empty)"); }

// Each test gets a fresh keyboardFolder, so it runs inside an empty temporary folder where
// ./wembo.cfg starts absent. The old working directory comes back when the fixture is destroyed.
class keyboardChoice : public testing::TestWithParam<choiceCase> {
 protected:
  keyboardFolder folder;
};

TEST_P(keyboardChoice, picksTheClassFromTheFirstWord) {
  const std::unique_ptr<onScreenKeyboard> keyboard = makeKeyboard(GetParam().firstWord);
  // Together the two checks require exactly one of the two classes: a chord keyboard for "rivodar"
  // and a grid keyboard for every other word, the empty word included.
  EXPECT_EQ(dynamic_cast<chordKeyboard*>(keyboard.get()) != nullptr, GetParam().chord) << GetParam().firstWord;
  EXPECT_EQ(dynamic_cast<gridKeyboard*>(keyboard.get()) != nullptr, !GetParam().chord) << GetParam().firstWord;
}

// The match is exact and case-sensitive: the capitalised spelling, or one extra trailing
// character, falls back to the grid keyboard.
INSTANTIATE_TEST_SUITE_P(words, keyboardChoice,
                         testing::Values(choiceCase{"rivodar", true}, choiceCase{"RIVODAR", false},
                                         choiceCase{"rivodar1", false}, choiceCase{"", false},
                                         choiceCase{"grid", false}));

TEST_F(keyboardChoice, theFirstWordOfTheFileIsReadAfterLeadingSpaceAndRefusedOver32Characters) {
  struct fileCase {
    const char* what;
    const char* contents;  // null: no file
    std::string word;
  };
  // A word of exactly 32 characters is kept. The 36-character word (26 letters and ten digits)
  // makes the whole read return empty, not a cut-down word.
  const std::vector<fileCase> cases = {
      {"no file", nullptr, ""},
      {"an empty file", "", ""},
      {"only white space", " \n\t ", ""},
      {"the first of two words", "rivodar grid\n", "rivodar"},
      {"after leading lines and spaces", "  \n rivodar", "rivodar"},
      {"a word of 32 characters", "abcdefghijklmnopqrstuvwxyz012345 x", "abcdefghijklmnopqrstuvwxyz012345"},
      {"a longer word refuses the file", "abcdefghijklmnopqrstuvwxyz0123456789 x", ""},
  };
  for (const fileCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is removed first so that a row with null contents really has no file, rather than
    // the previous row's file.
    std::remove("./wembo.cfg");
    if (c.contents != nullptr) keyboardFolder::writeChoice(c.contents);
    EXPECT_EQ(readChoiceWord("./wembo.cfg"), c.word);
  }
  // After the table, one file is read through keyboardFromChoiceFile, which checks that the word
  // also reaches the choice of class.
  keyboardFolder::writeChoice("rivodar");
  EXPECT_NE(dynamic_cast<chordKeyboard*>(keyboardFromChoiceFile("./wembo.cfg").get()), nullptr);
}

TEST_F(keyboardChoice, aFileTooLongOrNotAFileIsRefusedWithAMessage) {
  // One past the bound: cut to the bound, it would read "rivodar" and choose the chord keyboard.
  keyboardFolder::writeChoice("rivodar" + std::string(26, 'x') + "\n");
  {
    // The capture lives only in this block, so the FIFO half of the test sees only its own trace
    // lines.
    traceCapture trace;
    // "rivodar" plus 26 'x' is 33 bytes. Refusing it gives the grid keyboard, as if no file were
    // there.
    EXPECT_NE(dynamic_cast<gridKeyboard*>(keyboardFromChoiceFile("./wembo.cfg").get()), nullptr);
    EXPECT_TRUE(trace.contains("Ignoring ./wembo.cfg: its first word is longer than 32 bytes"));
  }
  // A FIFO without a writer would block a plain open for ever; it is refused at once instead.
  std::remove("./wembo.cfg");
  // mkfifo puts a named pipe where the choice file is expected. The assertion stops the test if
  // the folder cannot hold one.
  ASSERT_EQ(::mkfifo("./wembo.cfg", 0600), 0);
  traceCapture trace;
  EXPECT_EQ(readChoiceWord("./wembo.cfg"), "");
  // The trace must hold exactly this one line, so a refused FIFO produces no further message.
  EXPECT_EQ(trace.lines(), std::vector<std::string>{"Ignoring ./wembo.cfg: it is not a regular file"});
  std::remove("./wembo.cfg");
}

// Every grid image is filled red, so the keyboard's top-left corner is the red pixel at (228, 6).
// The pixels just left of it and just above it stay black after the clear.
TEST_F(keyboardChoice, placesTheGridKeyboardAt228And6) {
  ASSERT_TRUE(startTestScreen());
  const uint32_t fullColours[4] = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
  keyboardFolder::writeGridImages(fullColours, 0xFF0000);
  const std::unique_ptr<onScreenKeyboard> keyboard = makeKeyboard("");
  // The screen is cleared after the keyboard is made, so only draw's output is measured.
  clearTestScreen();
  keyboard->draw();
  EXPECT_EQ(pixelRgb(228, 6), 0xFF0000u);
  EXPECT_EQ(pixelRgb(227, 6), 0x000000u);
  EXPECT_EQ(pixelRgb(228, 5), 0x000000u);
}

}  // namespace
