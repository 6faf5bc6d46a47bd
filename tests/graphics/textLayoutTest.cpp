// Word wrapping, run merging and the line history of textLayout.
#include "graphics/textLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line as text with its runs shown: "[colour:text]" per run.
std::string describe(const textLine& line) {
  // Each char32_t is cast to char, so the result is faithful only for ASCII text. Tabs and
  // carriage returns are copied as they are.
  std::string out;
  for (const textRun& run : line.runs) {
    out += "[" + std::to_string(run.colour) + ":";
    for (char32_t c : run.text) out += static_cast<char>(c);
    out += "]";
  }
  return out;
}

std::vector<std::string> describe(const textLayout& layout) {
  std::vector<std::string> out;
  for (const textLine& line : layout.lines) out.push_back(describe(line));
  return out;
}

// Counts characters, not cells. This equals total here only because every case is ASCII with one
// cell per character.
uint32_t sumOfRuns(const textLine& line) {
  uint32_t sum = 0;
  for (const textRun& run : line.runs) sum += static_cast<uint32_t>(run.text.size());
  return sum;
}

struct addition {
  std::u32string text;
  uint32_t colour;
};

struct wrapCase {
  const char* what;
  uint32_t width;
  std::vector<addition> additions;
  std::vector<std::string> lines;
};

TEST(textLayoutTest, wrapsWordsAsTheTableSays) {
  const std::vector<wrapCase> cases = {
      {"a word that does not fit starts a new line", 10, {{U"hello world", 1}}, {"[1:hello ]", "[1:world ]"}},
      {"a word that exactly fills the line keeps no blank", 10, {{U"abcde fghi", 1}}, {"[1:abcde fghi]"}},
      {"two line feeds leave an empty line between", 10, {{U"a\n\nb", 1}}, {"[1:a ]", "", "[1:b ]"}},
      {"blanks only add nothing", 10, {{U"     ", 1}}, {""}},
      {"a trailing line feed leaves an empty last line", 10, {{U"hi\n", 1}}, {"[1:hi ]", ""}},
      {"repeated blanks count as one", 10, {{U"  a   b  ", 1}}, {"[1:a b ]"}},
      {"two additions in one colour merge into one run", 20, {{U"ab", 1}, {U"cd", 1}}, {"[1:ab cd ]"}},
      {"two colours on one line give two runs", 20, {{U"ab", 1}, {U"cd", 2}}, {"[1:ab ][2:cd ]"}},
      {"an over-long word sits alone on a new line past the width", 4, {{U"abcdefg", 1}}, {"", "[1:abcdefg ]"}},
      {"tabs and carriage returns are part of words", 10, {{U"a\tb\rc", 1}}, {"[1:a\tb\rc ]"}},
      {"a word after a full line goes to a new line", 6, {{U"abcdef gh", 1}}, {"[1:abcdef]", "[1:gh ]"}},
  };
  for (const wrapCase& c : cases) {
    // Each case uses a fresh layout with a limit of 21, which leaves room for every line the cases
    // produce.
    textLayout layout(c.width, 21);
    for (const addition& a : c.additions) layout.addText(a.text, a.colour);
    EXPECT_EQ(describe(layout), c.lines) << c.what;
    for (const textLine& line : layout.lines) EXPECT_EQ(line.total, sumOfRuns(line)) << c.what;
  }
}

// With a limit of 21, at most 42 lines are kept. Forty-two line feeds give 43 lines, counting the
// empty one being filled, so "lineA" is dropped and "lineB" comes first.
TEST(textLayoutTest, keepsAtMostTwiceTheLineLimitDroppingTheOldest) {
  textLayout layout(62, 21);
  for (int i = 0; i < 42; ++i) layout.addText(U"line" + std::u32string(1, U'A' + i % 26) + U"\n", 1);
  // 42 lines of text and the empty line being filled: the oldest is gone.
  ASSERT_EQ(layout.lines.size(), 42u);
  EXPECT_EQ(describe(layout.lines.front()), "[1:lineB ]");
  EXPECT_EQ(describe(layout.lines.back()), "");
}

TEST(textLayoutTest, clearLeavesOneEmptyLine) {
  textLayout layout(10, 3);
  layout.addText(U"one two three four", 1);
  layout.clear();
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.lines.front().total, 0u);
  EXPECT_TRUE(layout.lines.front().runs.empty());
}

// Twice a limit of zero is zero lines, yet the line being filled stays. "a" is dropped and only
// "b" remains.
TEST(textLayoutTest, aLimitOfZeroStillKeepsTheLineBeingFilled) {
  textLayout layout(10, 0);
  layout.addText(U"a\nb", 1);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(describe(layout.lines.back()), "[1:b ]");
}

// Recomputes the byte count from scratch with textLineBytes. storedBytes must match it after every
// step, so the layout's running count is checked against a fresh one.
size_t recounted(const textLayout& layout) {
  size_t total = 0;
  for (const textLine& line : layout.lines) total += textLineBytes(line);
  return total;
}

TEST(textLayoutTest, theStoredBytesFollowEveryChangeAndTheDroppedLinesAreCounted) {
  struct step {
    const char* what;
    std::u32string text;  // added in colour 1, or U"<drop>" / U"<clear>"
    uint64_t droppedAfter;
  };
  // droppedAfter is a running total. The drop adds one (6 to 7), and clearing adds the five lines
  // it removes (7 to 12) without resetting the count, so later text leaves it at 12.
  const std::vector<step> steps = {
      {"a short word kept inside its string", U"hi", 0},
      {"a long run that allocates", U" " + std::u32string(40, U'a'), 0},
      {"a line feed in a new colour", U"\n", 0},
      {"a word longer than the line", std::u32string(300, U'w') + U"\n", 0},
      {"many lines at once, 12 past the limit of 2 x 3", U"1\n2\n3\n4\n5\n6\n7\n", 6},
      {"dropping the oldest line", U"<drop>", 7},
      {"clearing drops the five lines left", U"<clear>", 12},
      {"text after clearing", U"again and again", 12},
  };
  textLayout layout(20, 3);
  EXPECT_EQ(layout.storedBytes(), recounted(layout)) << "a new layout";
  uint32_t colour = 1;
  for (const step& s : steps) {
    if (s.text == U"<drop>") {
      EXPECT_TRUE(layout.dropOldestLine()) << s.what;
    } else if (s.text == U"<clear>") {
      layout.clear();
    } else {
      layout.addText(s.text, colour++);
    }
    EXPECT_EQ(layout.storedBytes(), recounted(layout)) << s.what;
    EXPECT_EQ(layout.droppedLines(), s.droppedAfter) << s.what;
  }
  // The last line now holds "again and again", so its byte count must be above that of an empty
  // line.
  EXPECT_GT(textLineBytes(layout.lines.back()), textLineBytes(textLine{})) << "characters and runs count";
}

TEST(textLayoutTest, theLineBeingFilledIsNeverDropped) {
  textLayout layout(10, 21);
  layout.addText(U"only line", 1);
  // With only the line being filled left, dropOldestLine refuses, returns false, and adds nothing
  // to the dropped count.
  EXPECT_FALSE(layout.dropOldestLine());
  EXPECT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.droppedLines(), 0u);
}

}  // namespace
