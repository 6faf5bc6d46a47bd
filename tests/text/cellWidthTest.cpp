// The cells characters take, and the walks by character that keep marks with their letter.
#include "text/cellWidth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(cellWidthTest, charactersTakeTheCellsUnicodeGivesThem) {
  struct cellCase {
    char32_t c;
    int cells;
    const char* what;
  };
  const std::vector<cellCase> cases = {
      {U'a', 1, "ASCII"},
      {U'\u00E9', 1, "a precomposed accented letter"},
      {U'\u0416', 1, "Cyrillic"},
      {U'\u05D0', 1, "Hebrew"},
      {U'\u0301', 0, "a combining acute accent"},
      {U'\u093F', 1, "a Devanagari vowel sign that takes room of its own"},
      {U'\u0941', 0, "a Devanagari vowel sign below"},
      {U'\u0E31', 0, "a Thai vowel above"},
      {U'\u200B', 0, "a zero-width space"},
      {U'\u200D', 0, "the zero-width joiner"},
      {U'\u202E', 0, "a bidi override"},
      {U'\uFE0F', 0, "a variation selector"},
      {U'\U000E0100', 0, "a supplementary variation selector"},
      {U'\uFEFF', 0, "the byte order mark"},
      {U'\u1161', 0, "a Hangul medial vowel"},
      {U'\U0001F3FD', 0, "a skin-tone modifier"},
      {U'\u4E00', 2, "a CJK ideograph"},
      {U'\u3042', 2, "hiragana"},
      {U'\uAC00', 2, "a Hangul syllable"},
      {U'\uFF21', 2, "a fullwidth Latin letter"},
      {U'\uFF76', 1, "a halfwidth katakana"},
      {U'\U0001F600', 2, "an emoji"},
      {U'\U0001F1EB', 2, "a regional indicator"},
      {U'\U00020000', 2, "an ideograph of the supplementary plane"},
  };
  for (const cellCase& c : cases) EXPECT_EQ(unicodeCells(c.c), c.cells) << c.what;
}

bool noGlyphForGreek(char32_t c) { return c >= 0x370 && c < 0x400; }

TEST(cellWidthTest, aCharacterWithoutAGlyphTakesTwoCellsForItsBox) {
  setMissingGlyphTest(noGlyphForGreek);
  EXPECT_EQ(characterCells(U'\u03B1'), 2);
  EXPECT_EQ(characterCells(U'\u0416'), 1);
  EXPECT_EQ(characterCells(U'\u4E00'), 2);
  EXPECT_EQ(textCells(U"a\u03B1\u0301b"), 4u);
  setMissingGlyphTest(nullptr);
  EXPECT_EQ(characterCells(U'\u03B1'), 1);
}

TEST(cellWidthTest, walksKeepMarksWithTheCharacterBefore) {
  const std::u32string text = U"e\u0301\u0302x\u4E00\u200D";
  EXPECT_EQ(nextCharacter(text, 0), 3u);
  EXPECT_EQ(nextCharacter(text, 3), 4u);
  EXPECT_EQ(nextCharacter(text, 4), 6u);
  EXPECT_EQ(nextCharacter(text, 6), 6u);
  EXPECT_EQ(previousCharacter(text, 6), 4u);
  EXPECT_EQ(previousCharacter(text, 3), 0u);
  EXPECT_EQ(previousCharacter(text, 0), 0u);
}

TEST(cellWidthTest, charactersFittingStopsBeforeACharacterThatWouldNotFit) {
  struct fitCase {
    std::u32string text;
    uint32_t cells;
    size_t fitting;
    const char* what;
  };
  const std::vector<fitCase> cases = {
      {U"abc", 2, 2, "plain letters"},
      {U"a\u4E00b", 2, 1, "half a wide character does not fit"},
      {U"a\u4E00b", 3, 2, "a wide character that fits"},
      {U"e\u0301e\u0301", 1, 2, "the mark goes with its letter"},
      {U"\u4E00", 1, 0, "nothing fits"},
      {U"abc", 0, 0, "no room"},
  };
  for (const fitCase& c : cases) EXPECT_EQ(charactersFitting(c.text, c.cells), c.fitting) << c.what;
}

}  // namespace
