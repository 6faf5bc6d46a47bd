// Lines in the order they are shown: right-to-left text turned round, Arabic letters joined, and
// what one message holds kept from reordering another.
#include "text/visualLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/textLayout.h"

namespace {

// Code points as "U+XXXX" words, so that a failure shows which characters differ.
std::string codes(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    char word[16];
    snprintf(word, sizeof word, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
    out += word;
  }
  return out;
}

// The text without bidi controls, which are invisible and take no cell.
std::u32string withoutControls(std::u32string_view text) {
  std::u32string out;
  for (char32_t c : text) {
    if (!isBidiControl(c)) out.push_back(c);
  }
  return out;
}

TEST(visualLineTest, rightToLeftTextIsShownInVisualOrderWithArabicLettersJoined) {
  struct orderCase {
    std::u32string logical;
    textDirection direction;
    std::u32string shown;
    const char* what;
  };
  const auto ltr = textDirection::leftToRight;
  const auto rtl = textDirection::rightToLeft;
  const std::vector<orderCase> cases = {
      {U"abc", ltr, U"abc", "Latin stays as it is"},
      {U"say \u05E9\u05DC\u05D5\u05DD now", ltr, U"say \u05DD\u05D5\u05DC\u05E9 now",
       "a Hebrew word in a Latin line is turned round in its place"},
      {U"\u05E9\u05DC\u05D5\u05DD world", rtl, U"world \u05DD\u05D5\u05DC\u05E9",
       "a Latin word in a Hebrew line stands to the left"},
      {U"\u05E9\u05DC\u05D5\u05DD 123", rtl, U"123 \u05DD\u05D5\u05DC\u05E9", "numbers read left to right"},
      {U"(\u05D0\u05D1)", rtl, U"(\u05D1\u05D0)", "brackets are mirrored in right-to-left text"},
      {U"\u05D0\u05B8\u05D1", rtl, U"\u05D1\u05D0\u05B8", "a vowel point stays after its letter"},
      {U"\u0643\u062A\u0628", rtl, U"\uFE90\uFE98\uFEDB", "kaf teh beh: initial, medial and final forms"},
      {U"\u0628 \u0628", rtl, U"\uFE8F \uFE8F", "a letter alone takes its isolated form"},
      {U"\u0644\u0627", rtl, U"\uFEFB", "lam with alef becomes one ligature"},
      {U"\u0633\u0644\u0627\u0645", rtl, U"\uFEE1\uFEFC\uFEB3", "seen, lam-alef joined on both sides, meem"},
      {U"\u062F\u0631", rtl, U"\uFEAD\uFEA9", "dal and reh join to nothing after them"},
      {U"abc\u202Edef", ltr, U"abcfed", "an override reverses what follows it"},
  };
  wideText shown;
  for (const orderCase& c : cases) {
    visualText(c.logical, c.direction, shown);
    EXPECT_EQ(codes(withoutControls(shown)), codes(c.shown)) << c.what;
  }
}

// The runs of a line as shown, without bidi controls, "|" between runs (each word the layout
// stored is followed by a blank).
std::u32string shownRuns(const textLine& line) {
  std::u32string out;
  for (const textRun& run : visualLine(line).runs) {
    if (!out.empty()) out += U"|";
    out += withoutControls(run.text);
  }
  return out;
}

TEST(visualLineTest, bidiControlsOfOneMessageDoNotReorderAnother) {
  struct isolationCase {
    std::vector<std::u32string> messages;
    std::u32string shown;
    const char* what;
  };
  const std::vector<isolationCase> cases = {
      {{U"\u202Eabc", U"def"}, U"cba |def ", "an override left open ends with its message"},
      {{U"\u2067abc", U"def"}, U"abc |def ", "an isolate left open ends with its message"},
      {{U"\u202Eab", U"\u202C\u2069cd"}, U"ba |cd ", "a pop in the next message closes nothing of the one before"},
      {{U"\u05D0\u05D1 ", U"cd \u05D2\u05D3"}, U" \u05D1\u05D0|cd \u05D3\u05D2 ",
       "two messages of one colour are not joined into one paragraph (a right-to-left trailing blank "
       "stands at the left)"},
  };
  for (const isolationCase& c : cases) {
    textLayout layout(40, 10);
    for (const std::u32string& message : c.messages) layout.addText(message, 0x000000FF);
    EXPECT_EQ(codes(shownRuns(layout.lines.back())), codes(c.shown)) << c.what;
  }
}

TEST(visualLineTest, aWrappedLineKeepsTheDirectionOfItsParagraph) {
  // A Hebrew message whose second line starts with a Latin word: that line is still read right
  // to left, so the Hebrew word after "hi" stands to its left.
  textLayout layout(10, 10);
  layout.addText(U"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD hi \u05D0\u05D1\u05D2\n", 0x000000FF);
  auto line = layout.lines.begin();
  ASSERT_GE(layout.lines.size(), 3u);
  ++line;
  EXPECT_EQ(line->runs.front().direction, textDirection::rightToLeft);
  EXPECT_EQ(codes(shownRuns(*line)), codes(U" \u05D2\u05D1\u05D0 hi"));
}

TEST(visualLineTest, aLineWithoutRightToLeftTextIsShownAsItIs) {
  textLayout layout(40, 10);
  layout.addText(U"plain ", 1);
  layout.addText(U"text \u4E00", 1);
  const textLine& line = layout.lines.back();
  EXPECT_EQ(&visualLine(line), &line);
  ASSERT_EQ(line.runs.size(), 1u) << "runs of one colour without right-to-left text are still joined";
}

}  // namespace

namespace {

TEST(visualLineTest, emojiSequencesKeepTheirOrderInRightToLeftText) {
  const std::u32string family = U"\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::u32string thumb = U"\U0001F44D\U0001F3FD";
  const std::u32string flag = U"\U0001F1EB\U0001F1F7";
  wideText shown;
  visualText(U"\u05D0 " + family + U" " + thumb + U" " + flag, textDirection::rightToLeft, shown);
  EXPECT_EQ(codes(shown), codes(flag + U" " + thumb + U" " + family + U" \u05D0"));
}

}  // namespace
