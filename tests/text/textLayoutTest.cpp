// Word wrapping, run merging and the line history of textLayout.
#include "text/textLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/allocationCounter.h"
#include "text/cellWidth.h"
#include "text/textConversions.h"

namespace {

// One line as text with its runs shown: "[colour:text]" per run.
std::string describe(const textLine& line) {
  // An empty line gives an empty string, as the expected rows show.
  std::string out;
  for (const textRun& run : line.runs) {
    out += "[" + std::to_string(run.colour) + ":";
    out += toUtf8(run.text);
    out += "]";
  }
  return out;
}

std::vector<std::string> describe(const textLayout& layout) {
  std::vector<std::string> out;
  for (const textLine& line : layout.lines) out.push_back(describe(line));
  return out;
}

// Cells of all runs, checked against each line's total to keep the two in step.
uint32_t sumOfRuns(const textLine& line) {
  uint32_t sum = 0;
  for (const textRun& run : line.runs) sum += textCells(run.text);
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

// Width 10, 'hello world': 'hello ' takes 6 cells and 'world' would need 6 + 5 = 11, so it starts
// a new line; in 'abcde fghi' the last word ends at exactly 10, so no blank follows it.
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
      {"an over-long word is cut to fill whole lines", 4, {{U"abcdefg", 1}}, {"[1:abcd]", "[1:efg ]"}},
      {"an over-long word first fills the room left on the line", 6, {{U"ab", 1}, {U"cdefghi", 2}},
       {"[1:ab ][2:cde]", "[2:fghi ]"}},
      {"wide characters take two cells each", 6, {{U"\u4F60\u597D \u4E16", 1}}, {"[1:\u4F60\u597D ]", "[1:\u4E16 ]"}},
      {"a wide character is never cut at the line's end", 4, {{U"a\u4F60\u597D\u4E16", 1}},
       {"[1:a\u4F60]", "[1:\u597D\u4E16]"}},
      {"a combining mark takes no cell and stays with its letter", 3, {{U"e\u0301e\u0301e\u0301x", 1}},
       {"[1:e\u0301e\u0301e\u0301]", "[1:x ]"}},
      {"joiners and variation selectors take no cell", 4, {{U"a\u200Db\uFE0Fc d", 1}}, {"[1:a\u200Db\uFE0Fc ]", "[1:d ]"}},
      {"a wide character on a line one cell wide still moves on", 1, {{U"\u4F60\u597D", 1}},
       {"[1:\u4F60]", "[1:\u597D]"}},
      {"tabs and carriage returns are part of words", 10, {{U"a\tb\rc", 1}}, {"[1:a\tb\rc ]"}},
      {"a word after a full line goes to a new line", 6, {{U"abcdef gh", 1}}, {"[1:abcdef]", "[1:gh ]"}},
      {"a word that fills the next line whole keeps no blank there", 4, {{U"ab cdef", 1}}, {"[1:ab ]", "[1:cdef]"}},
  };
  for (const wrapCase& c : cases) {
    // A limit of 21 lets far more lines stay than any row here makes, so nothing is dropped.
    textLayout layout(c.width, 21);
    for (const addition& a : c.additions) layout.addText(a.text, a.colour);
    EXPECT_EQ(describe(layout), c.lines) << c.what;
    for (const textLine& line : layout.lines) EXPECT_EQ(line.total, sumOfRuns(line)) << c.what;
  }
}

TEST(textLayoutTest, keepsAtMostTwiceTheLineLimitDroppingTheOldest) {
  textLayout layout(62, 21);
  // Letter i % 26 makes the lines lineA, lineB and so on; with a limit of 21 at most 2 * 21 = 42
  // lines stay.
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

// Of 'a' and 'b' only the line being filled survives when no history is allowed.
TEST(textLayoutTest, aLimitOfZeroStillKeepsTheLineBeingFilled) {
  textLayout layout(10, 0);
  layout.addText(U"a\nb", 1);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(describe(layout.lines.back()), "[1:b ]");
}

// Sums textLineBytes over every line, to check that storedBytes kept its running count right.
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
  const std::vector<step> steps = {
      {"a short word kept inside its string", U"hi", 0},
      {"a long run that allocates", U" " + std::u32string(40, U'a'), 0},
      {"a line feed in a new colour", U"\n", 0},
      // 15 lines of 20 letters after the 4 lines so far, and the empty line: 19, 13 past 2 x 3.
      {"a word longer than the line, cut into whole lines", std::u32string(300, U'w') + U"\n", 13},
      {"many lines at once, 7 past the limit of 2 x 3", U"1\n2\n3\n4\n5\n6\n7\n", 20},
      {"dropping the oldest line", U"<drop>", 21},
      {"clearing drops the five lines left", U"<clear>", 26},
      {"text after clearing", U"again and again", 26},
  };
  textLayout layout(20, 3);
  EXPECT_EQ(layout.storedBytes(), recounted(layout)) << "a new layout";
  // The colour grows with each addition, so no two additions share a run.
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
  EXPECT_GT(textLineBytes(layout.lines.back()), textLineBytes(textLine{})) << "characters and runs count";
}

// The layout grown word by word: every word appended to its run, the run reserved for the word
// and its blank when full, each run pushed onto its line's array. What addText must give.
class wordByWordLayout {
 public:
  // Starts with one empty line to fill.
  explicit wordByWordLayout(uint32_t width) : width(width) { lines.emplace_back(); }

  // Only blanks and line feeds end a word, and runs of blanks add nothing; a line feed ends the
  // current word and then opens a new line. Lengths are code units, so the model holds for
  // one-cell characters, which every text given to it has.
  void addText(std::u32string_view text, uint32_t colour) {
    size_t start = 0;
    bool inWord = false;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == U'\n' || text[i] == U' ') {
        if (inWord) addWord(text.substr(start, i - start), colour);
        inWord = false;
        if (text[i] == U'\n') lines.emplace_back();
      } else if (!inWord) {
        start = i;
        inWord = true;
      }
    }
    // A word at the end of the text with no blank after it is still laid out.
    if (inWord) addWord(text.substr(start), colour);
    // What an addition stores holds exactly its characters: no room is left over from growing.
    for (textLine& line : lines)
      for (textRun& run : line.runs) run.text.shrink_to_fit();
  }

  std::list<textLine> lines;

 private:
  void addWord(std::u32string_view word, uint32_t colour) {
    // A word longer than the line: the room left is filled first, then whole lines.
    while (word.size() > width) {
      // min keeps the unsigned subtraction from wrapping. Width 12 after 'x: ' (3 cells): 9
      // letters of the 70-letter word end that line, five lines of 12 follow, and 1 letter is left
      // for the usual path.
      const uint32_t room = width - std::min(width, lines.back().total);
      if (room > 0) append(word.substr(0, room), false, colour);
      word.remove_prefix(room);
      lines.emplace_back();
    }
    if (word.empty()) return;
    const uint32_t need = lines.back().total + static_cast<uint32_t>(word.size());
    // Here the word is no longer than the line, so a fresh line always holds it.
    if (need > width) lines.emplace_back();
    // A word ending exactly at the line's width gets no blank after it.
    const bool space = lines.back().total + word.size() != width;
    append(word, space, colour);
  }

  void append(std::u32string_view word, bool space, uint32_t colour) {
    textLine& line = lines.back();
    const size_t length = word.size() + (space ? 1 : 0);
    // Same colour as the last run: the word extends it; otherwise a new run of exactly the word
    // and its blank is pushed.
    if (!line.runs.empty() && line.runs.back().colour == colour) {
      std::u32string& run = line.runs.back().text;
      if (run.size() + length > run.capacity()) run.reserve(run.size() + length);
      run.append(word);
      if (space) run.push_back(U' ');
    } else {
      // The string is made at full length filled with blanks and the word copied over its start,
      // so the last blank, when asked for, is already in place.
      textRun added{std::u32string(length, U' '), colour};
      std::copy(word.begin(), word.end(), added.text.begin());
      line.runs.push_back(std::move(added));
    }
    // The total counts the blank too.
    line.total += static_cast<uint32_t>(length);
  }

  uint32_t width;
};

// Lines, runs and what each holds in memory, "|" between lines: equal strings mean the same
// layout with the same capacities, so the same memory counted. The model grows word by word, as
// the words are laid out one at a time, and holds no spare room in its runs after each addition.
std::string withCapacities(const std::list<textLine>& lines) {
  // Includes each line's run-array capacity and each run's string capacity, so differences in
  // reserved memory show up, not only differences in text.
  std::string out;
  for (const textLine& line : lines) {
    out += describe(line) + " total " + std::to_string(line.total) + " runs " + std::to_string(line.runs.size()) +
           "/" + std::to_string(line.runs.capacity());
    for (const textRun& run : line.runs) out += " " + std::to_string(run.text.capacity());
    out += " | ";
  }
  return out;
}

// Each case adds texts one at a time to both layouts: textLayout must match the word-by-word model
// in lines, runs and capacities.
TEST(textLayoutTest, addingTextGivesTheLinesOfGrowingWordByWordWithNoSpareRoom) {
  struct growthCase {
    const char* what;
    uint32_t width;
    std::vector<addition> additions;
  };
  const std::u32string longWord(70, U'x');
  const std::vector<growthCase> cases = {
      {"short words that stay in place", 20, {{U"a b", 1}, {U"c\n", 1}, {U"de", 2}}},
      {"a nick column then a message, twice", 40,
       {{U"c012: ", 7}, {U"hello there how are you doing today, fine I hope\n", 1},
        {U"c003: ", 7}, {U"ok\n", 1}}},
      {"one run grown across calls in the same colour", 60,
       {{U"one ", 1}, {U"two three ", 1}, {U"four five six seven eight nine ten eleven", 1}}},
      {"a word that exactly fills the line, then more", 10, {{U"abcdefghij", 1}, {U"k", 1}, {U"lm no\n", 2}}},
      {"a word longer than the line", 12, {{U"x: ", 3}, {longWord + U" y\n", 1}}},
      {"line feeds only, and blanks", 8, {{U"\n\n  \n", 1}, {U"   a   \n", 2}}},
      {"many colours on one line", 80,
       {{U"a ", 1}, {U"b ", 2}, {U"c ", 3}, {U"d ", 4}, {U"e ", 5}, {U"f ", 6}, {U"g\n", 7}}},
      {"an empty text", 10, {{U"", 1}, {U"a", 1}}},
  };
  for (const growthCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A limit of 1000 drops no line, so the whole history is compared.
    textLayout layout(c.width, 1000);
    wordByWordLayout expected(c.width);
    for (const addition& a : c.additions) {
      layout.addText(a.text, a.colour);
      expected.addText(a.text, a.colour);
      // Compared after every addition, not only at the end, so a run grown across calls is checked
      // at each stage.
      EXPECT_EQ(withCapacities(layout.lines), withCapacities(expected.lines));
      EXPECT_EQ(layout.storedBytes(), recounted(layout));
    }
  }
}

TEST(textLayoutTest, aFloodOfMessagesLaysOutAsGrowingWordByWordAtEveryStep) {
  // Messages as a conversation gets them: a nick column, then words of 1-14 letters, some lines
  // with several colours, some without a line feed (the next text continues the line).
  std::mt19937 random(7);
  // below(n) gives 0 to n - 1; the fixed seed 7 gives the same messages on every run.
  const auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  for (uint32_t width : {15u, 61u, 75u}) {
    SCOPED_TRACE(width);
    textLayout layout(width, 100000);  // no line dropped: the whole history is compared
    wordByWordLayout expected(width);
    for (int message = 0; message < 300; ++message) {
      std::u32string nick = U"c0" + std::u32string(1, static_cast<char32_t>(U'0' + below(10))) + U": ";
      std::u32string text;
      // 0 to 24 words, each 1 to 14 copies of one letter, one in eight followed by two blanks;
      // four messages in five end with a line feed, and one in four is in colour 2.
      const uint32_t words = below(25);
      for (uint32_t w = 0; w < words; ++w) {
        text += std::u32string(1 + below(14), static_cast<char32_t>(U'a' + below(26)));
        text += below(8) == 0 ? U"  " : U" ";
      }
      if (below(5) != 0) text += U"\n";
      const uint32_t colour = below(4) == 0 ? 2 : 1;
      layout.addText(nick, 7);
      expected.addText(nick, 7);
      layout.addText(text, colour);
      expected.addText(text, colour);
      // ASSERT stops at the first message whose layout differs, so the message number printed is
      // where the two first part.
      ASSERT_EQ(withCapacities(layout.lines), withCapacities(expected.lines)) << "message " << message;
    }
    EXPECT_EQ(layout.storedBytes(), recounted(layout));
  }
}

TEST(textLayoutTest, aMessageCostsOneAllocationPerStoredPieceNotOnePerWord) {
  struct messageCase {
    const char* what;
    std::u32string text;
  };
  const std::vector<messageCase> cases = {
      {"a short message", U"ok see you\n"},
      {"a message of one line's width", U"you now this back ok link meeting just are send and lunch great\n"},
      {"a message wrapped over three lines",
       U"thanks and weekend get sure back out call out get maybe how to sorry the train is late again, sorry "
       U"about the meeting today and the one before it too, see you there\n"},
      {"an over-long word", std::u32string(300, U'w') + U"\n"},
  };
  for (const messageCase& c : cases) {
    SCOPED_TRACE(c.what);
    textLayout layout(62, 21);
    // An earlier line, so the message starts on the empty line after it, as in a running
    // conversation.
    layout.addText(U"older line\n", 1);
    const size_t linesBefore = layout.lines.size();
    size_t allocations = 0;
    {
      // Only the two additions below run while the counter exists.
      const allocationCounter counter;
      layout.addText(U"c012: ", 7);
      layout.addText(c.text, 1);
      allocations = counter.made();
    }
    // Every new line: its list node, its run array (one allocation per run at most: it grows 1, 2, 4), and each
    // run's characters once (beyond the three a string keeps inside itself).
    size_t pieces = 0;
    // Steps back over the new lines plus the line that was empty before and now holds the nick.
    for (auto line = std::prev(layout.lines.end(), static_cast<long>(layout.lines.size() - linesBefore + 1));
         line != layout.lines.end(); ++line) {
      // 1 for the line's list node and, as an upper bound for the run array's growth, one per run.
      pieces += 1 + line->runs.size();
      for (const textRun& run : line->runs) pieces += run.text.size() > 3 ? 1 : 0;
    }
    EXPECT_LE(allocations, pieces) << "allocations for " << layout.lines.size() - linesBefore + 1 << " lines";
  }
}

TEST(textLayoutTest, theLineBeingFilledIsNeverDropped) {
  textLayout layout(10, 21);
  layout.addText(U"only line", 1);
  // A lone line is the one being filled, so nothing is dropped and the count stays 0.
  EXPECT_FALSE(layout.dropOldestLine());
  EXPECT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.droppedLines(), 0u);
}

}  // namespace

// Width 12, indent 3: 'one two ' takes 8 cells, 'three' would need 13, so it wraps to '   three '
// (9); 'four' then needs 13 and wraps again. 'five' follows a line feed and gets no indent.
TEST(textLayoutTest, aWrappedRowBeginsWithTheHangingIndentAndALineEndDoesNot) {
  textLayout layout(12, 10);
  layout.hangingIndent = 3;
  layout.addText(U"one two three four\nfive\n", 0);
  EXPECT_EQ(describe(layout), (std::vector<std::string>{"[0:one two ]", "[0:   three ]", "[0:   four ]", "[0:five ]", ""}));
  textLayout narrow(4, 10);
  narrow.hangingIndent = 3;
  narrow.addText(U"abcdefghij\n", 0);
  EXPECT_EQ(describe(narrow), (std::vector<std::string>{"[0:abcd]", "[0:efgh]", "[0:ij ]", ""}))
      << "an indent of half the width or more would leave a word no room";
}

TEST(textLayoutTest, aMarkChangesInPlaceOnlyForACharacterOfTheSameCells) {
  textLayout layout(20, 10);
  layout.addText(U"12:34\u00A0 ", 0);
  // The serial is read while the line holds only the time; the same line keeps it after 'me: hi'
  // is added.
  const uint64_t serial = layout.lines.back().serial;
  layout.addText(U"me: hi\n", 1);
  const size_t bytes = layout.storedBytes();
  // The no-break space and the check mark take one cell each, so the row keeps its width and
  // storedBytes does not change.
  EXPECT_TRUE(layout.setMark(serial, U'\u2713'));
  EXPECT_EQ(describe(layout.lines.front()), "[0:12:34\u2713 ][1:me: hi ]");
  EXPECT_FALSE(layout.setMark(serial, U'\u4E00')) << "a wide character would shift the row";
  EXPECT_FALSE(layout.setMark(serial + 1000, U'x')) << "no such line";
  EXPECT_EQ(layout.storedBytes(), bytes);
}

TEST(textLayoutTest, theLastLineWithItsWrappedRowsCanBeTakenBackAndTheBytesFollow) {
  textLayout layout(10, 10);
  layout.hangingIndent = 2;
  layout.addText(U"kept\n", 0);
  const size_t before = layout.storedBytes();
  layout.addText(U"a line that wraps twice\n", 0);
  ASSERT_GT(layout.lines.size(), 3u);
  // The second line is the first row of the wrapped message, which removeLastLine takes back along
  // with its continuation rows.
  const uint64_t firstRow = std::next(layout.lines.begin())->serial;
  EXPECT_FALSE(layout.removeLastLine(firstRow + 1000)) << "no such line";
  // Removing it leaves 'kept' and an empty line being filled, and the byte count returns to what
  // it was after 'kept'.
  EXPECT_TRUE(layout.removeLastLine(firstRow));
  EXPECT_EQ(describe(layout), (std::vector<std::string>{"[0:kept ]", ""}));
  EXPECT_EQ(layout.storedBytes(), before);
}
