// The line cutter alone: lines across reads, empty lines, every line end, the bound.
#include <gmock/gmock.h>

#include "irc/lineCutter.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Feeds each read in turn to the same cutter and collects every line its callback hands out, so a
// line split across reads comes back joined; whatever has no line end yet stays in the cutter's
// pending text and is not returned.
std::vector<std::string> cut(lineCutter& cutter, const std::vector<std::string>& reads) {
  std::vector<std::string> lines;
  for (const std::string& read : reads) {
    cutter.feed(read, [&](const std::string& line) { lines.push_back(line); });
  }
  return lines;
}

// Each row gives the reads, the whole lines expected from them and the partial line left pending;
// an empty line is never delivered, so "a\r" then "\nb\n" gives only "a" and "b".
TEST(lineCutter, cutsEveryLineEndAcrossReadsIntoWholeNonEmptyLines) {
  struct row {
    const char* what;
    std::vector<std::string> reads;
    std::vector<std::string> lines;
    std::string pending;
  };
  const std::vector<row> rows = {
      {"a PING split by the network arrives once, whole", {"PI", "NG :abc\r\n"}, {"PING :abc"}, ""},
      {"a read ending mid-line keeps the partial line", {"PING :a", "b"}, {}, "PING :ab"},
      {"\\r\\n\\r\\n after a line gives one line", {"a\r\n\r\n"}, {"a"}, ""},
      {"a lone \\r ends a line", {"a\rb\r"}, {"a", "b"}, ""},
      {"a lone \\n ends a line", {"a\nb"}, {"a"}, "b"},
      {"\\r and \\n in separate reads give one line", {"a\r", "\nb\n"}, {"a", "b"}, ""},
      {"a NUL byte belongs to the line", {std::string("a\0b\n", 4)}, {std::string("a\0b", 3)}, ""},
      {"only line ends give nothing", {"\r\n\n\r\r"}, {}, ""},
  };
  // A fresh cutter for each row, so no pending text from one row leaks into the next.
  for (const row& r : rows) {
    lineCutter cutter;
    EXPECT_EQ(cut(cutter, r.reads), r.lines) << r.what;
    EXPECT_EQ(cutter.pending(), r.pending) << r.what;
  }
}

// With a bound of 16 bytes, the head kept is "PING :" (6 bytes) plus 10 x's; the rest of both
// floods and the "tail" are dropped until the \r\n ends the line, and the next line arrives whole.
TEST(lineCutter, keepsOnlyTheHeadOfAnOverlongLineAndRecoversAtTheLineEnd) {
  lineCutter cutter(16);
  std::string flood(100000, 'x');
  std::vector<std::string> lines = cut(cutter, {"PING :", flood, flood});
  EXPECT_THAT(lines, IsEmpty());
  EXPECT_EQ(cutter.pending().size(), 16u);
  EXPECT_TRUE(cutter.truncating());
  lines = cut(cutter, {"tail\r\nPING :next\r\n"});
  EXPECT_THAT(lines, ElementsAre("PING :xxxxxxxxxx", "PING :next"));
  EXPECT_FALSE(cutter.truncating());
}

// The callback feeds the cutter again while it is still cutting the outer read; bytes fed that way
// must come right after the line just delivered and before the rest of the outer read.
TEST(lineCutter, aCallbackThatFeedsTheCutterAgainKeepsEveryLineWholeAndInOrder) {
  struct row {
    const char* what;
    std::string fedFromTheCallback;
    std::vector<std::string> lines;
    std::string pending;
  };
  // In the partial-line row, "b" fed after "a" joins the outer "c" into "bc"; "e" has no line end,
  // so it stays pending in every row.
  const std::vector<row> rows = {
      {"whole lines fed from the callback come at once", "b1\r\nb2\r\n", {"a", "b1", "b2", "c", "d"}, "e"},
      {"a partial line fed from the callback goes on with the rest", "b", {"a", "bc", "d"}, "e"},
      {"nothing fed", "", {"a", "c", "d"}, "e"},
  };
  for (const row& r : rows) {
    lineCutter cutter;
    std::vector<std::string> lines;
    bool fed = false;
    cutter.feed("a\nc\nd\ne", [&](const std::string& line) {
      lines.push_back(line);
      // Only the first outer line feeds again; later outer lines just record, so each row's
      // expected lines hold one inner feed.
      if (fed) return;
      fed = true;
      cutter.feed(r.fedFromTheCallback, [&](const std::string& inner) { lines.push_back(inner); });
    });
    EXPECT_EQ(lines, r.lines) << r.what;
    EXPECT_EQ(cutter.pending(), r.pending) << r.what;
  }
}

// After a line is cut out, its buffer's capacity is kept for the pending text, so a flood of lines
// does not allocate for each.
TEST(lineCutter, theRoomOfALineComesBackForTheNextSoAFloodOfLinesDoesNotAllocateForEach) {
  struct row {
    const char* what;
    std::string fed;
    std::string pending;
    size_t roomAtLeast;
  };
  const std::vector<row> rows = {
      {"a line of 116 bytes, then the start of the next", std::string(116, 'x') + "\r\ny", "y", 116},
      {"two lines, the longer first", std::string(300, 'x') + "\n" + std::string(20, 'z') + "\nab", "ab", 300},
      {"the longer second", std::string(20, 'z') + "\n" + std::string(300, 'x') + "\nab", "ab", 300},
  };
  for (const row& r : rows) {
    lineCutter cutter;
    cutter.feed(r.fed, [](const std::string&) {});
    EXPECT_EQ(cutter.pending(), r.pending) << r.what;
    EXPECT_GE(cutter.pending().capacity(), r.roomAtLeast) << r.what;
  }
}

// A megabyte with no line end leaves exactly the default bound pending: the head is kept and the
// rest dropped.
TEST(lineCutter, boundsTheDefaultBufferAtEightKilobytes) {
  lineCutter cutter;
  std::string megabyte(1 << 20, 'y');
  cut(cutter, {megabyte});
  EXPECT_EQ(cutter.pending().size(), lineCutter::defaultMaxLineBytes);
}

}  // namespace
