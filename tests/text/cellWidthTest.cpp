// The cells characters take, and the walks by character that keep marks with their letter.
#include "text/cellWidth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Zero cells for combining marks, joiners, format characters, selectors and skin-tone modifiers;
// two for wide East Asian characters and emoji; halfwidth katakana stays at one.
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

// A missing-glyph test covering U+0370 to U+03FF.
bool noGlyphForGreek(char32_t c) { return c >= 0x370 && c < 0x400; }

TEST(cellWidthTest, aCharacterWithoutAGlyphTakesTwoCellsForItsBox) {
  // While this test is set, characterCells gives two cells to a covered character and leaves the
  // others, such as Cyrillic and CJK, at their Unicode width.
  setMissingGlyphTest(noGlyphForGreek);
  EXPECT_EQ(characterCells(U'\u03B1'), 2);
  EXPECT_EQ(characterCells(U'\u0416'), 1);
  EXPECT_EQ(characterCells(U'\u4E00'), 2);
  // a (1) + alpha (2) + combining acute (0) + b (1) = 4.
  EXPECT_EQ(textCells(U"a\u03B1\u0301b"), 4u);
  // Reset with nullptr so later tests measure alpha at its Unicode width of one cell.
  setMissingGlyphTest(nullptr);
  EXPECT_EQ(characterCells(U'\u03B1'), 1);
}

TEST(cellWidthTest, walksKeepMarksWithTheCharacterBefore) {
  // Indices: e 0, the two marks 1 and 2, x 3, the ideograph 4, the joiner 5; the size is 6.
  const std::u32string text = U"e\u0301\u0302x\u4E00\u200D";
  EXPECT_EQ(nextCharacter(text, 0), 3u);
  EXPECT_EQ(nextCharacter(text, 3), 4u);
  // The joiner has nothing to join after it, so it stays with the ideograph and the walk reaches
  // the end.
  EXPECT_EQ(nextCharacter(text, 4), 6u);
  // At the end nextCharacter stays put, as previousCharacter does at 0.
  EXPECT_EQ(nextCharacter(text, 6), 6u);
  EXPECT_EQ(previousCharacter(text, 6), 4u);
  EXPECT_EQ(previousCharacter(text, 3), 0u);
  EXPECT_EQ(previousCharacter(text, 0), 0u);
}

// charactersFitting returns an index into the text: how many code points make whole characters
// within the given cells.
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

namespace {

// Every sequence below, however many code points it has, is walked over as one character.
TEST(cellWidthTest, anEmojiSequenceIsOneCharacterOfTwoCells) {
  struct sequenceCase {
    std::u32string text;
    size_t firstEnd;  // where the first character, with its sequence and marks, ends
    uint32_t cells;
    const char* what;
  };
  const std::vector<sequenceCase> cases = {
      {U"\U0001F600", 1, 2, "an emoji alone"},
      {U"\U0001F44D\U0001F3FD", 2, 2, "an emoji with a skin tone"},
      {U"\U0001F468\u200D\U0001F469\u200D\U0001F467", 5, 2, "a family joined by zero-width joiners"},
      {U"\U0001F3F3\uFE0F\u200D\U0001F308", 4, 2, "a flag with a variation selector and a joiner"},
      {U"\U0001F1EB\U0001F1F7", 2, 2, "two regional indicators are one flag"},
      {U"\U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5", 2, 4, "two flags side by side"},
      {U"\U0001F1EB\U0001F1F7\U0001F1EF", 2, 4, "a regional indicator left alone"},
      {U"\u2764\uFE0F", 2, 2, "a heart asked for as an emoji"},
      {U"\u2764", 1, 1, "a heart as text"},
      {U"\u2764\uFE0E", 2, 1, "a heart asked for as text"},
      {U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", 7, 2, "a flag of tags"},
      {U"\U0001F600\u200Da", 2, 3, "a joiner before a letter joins nothing"},
      {U"\U0001F600\u0301x", 2, 3, "a mark after an emoji stays with it"},
      {U"1\uFE0F\u20E3", 3, 2, "a keycap emoji is one picture"},
      {U"#\uFE0F\u20E3*\uFE0F\u20E3", 3, 4, "two keycaps side by side"},
      {U"1\u20E3", 2, 1, "a digit with the keycap mark alone is the digit and its mark"},
      {U"12\uFE0F\u20E3", 1, 3, "only the digit before the selector is a keycap"},
  };
  // firstEnd checks the walk over the first character, cells the whole text; three regional
  // indicators give a two-point flag first, then a lone indicator, 2 + 2 = 4 cells.
  for (const sequenceCase& c : cases) {
    EXPECT_EQ(nextCharacter(c.text, 0), c.firstEnd) << c.what;
    EXPECT_EQ(textCells(c.text), c.cells) << c.what;
  }
  // Indices: a 0, the family 1 to 5, b 6.
  const std::u32string family = U"a\U0001F468\u200D\U0001F469\u200D\U0001F467b";
  EXPECT_EQ(previousCharacter(family, 6), 1u) << "back over the whole family";
  // Two cells hold 'a' (1) but not the family after it (1 + 2 = 3), so the result is 1; three
  // cells reach index 6.
  EXPECT_EQ(charactersFitting(family, 2), 1u) << "the family is not cut";
  EXPECT_EQ(charactersFitting(family, 3), 6u);
}

}  // namespace
