// Splitting a typed line into messages that fit the gateway's limit.
#include "text/messageSplit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/sentenceName.h"
#include "text/textConversions.h"

namespace {

// maxBytes limits each piece's UTF-8 length; pieces lists what splitMessage must return, in order.
struct splitCase {
  const char* what;
  std::u32string text;
  size_t maxBytes;
  std::vector<std::u32string> pieces;
};

// GoogleTest prints a failing parameter through this, so the row's sentence is shown instead of
// its bytes.
void PrintTo(const splitCase& c, std::ostream* out) { *out << c.what; }

// For 'one two three four' with 10 bytes, 'one two three' needs 13, so the cut is at the blank
// after 'two', and 'three four' fills exactly 10.
const splitCase splitCases[] = {
    {"a text that fits is one piece", U"hello there", 11, {U"hello there"}},
    {"an empty text gives no piece", U"", 10, {}},
    {"blanks alone give no piece", U"   ", 10, {}},
    {"the cut is at the last blank that lets the piece fit", U"one two three four", 10, {U"one two", U"three four"}},
    {"a blank just after the limit is a cut without losing a letter", U"abcde fgh", 5, {U"abcde", U"fgh"}},
    {"the blanks at a cut belong to no piece", U"ab   cd", 3, {U"ab", U"cd"}},
    {"a word longer than the limit is cut between characters", U"abcdefgh ij", 3, {U"abc", U"def", U"gh", U"ij"}},
    {"the limit counts UTF-8 bytes: two-byte letters", U"\u00E9\u00E9\u00E9 \u00E9\u00E9", 6, {U"\u00E9\u00E9\u00E9", U"\u00E9\u00E9"}},
    {"a cut never falls inside a sequence: a three-byte character that does not fit waits",
     U"ab\u20AC", 4, {U"ab", U"\u20AC"}},
    {"a four-byte character counts four", U"\U0001F600\U0001F600", 7, {U"\U0001F600", U"\U0001F600"}},
    {"a mark stays with its letter", U"abe\u0301c", 4, {U"ab", U"e\u0301c"}},
    {"a limit smaller than a character still moves on", U"\u20AC\u20AC", 2, {U"\u20AC", U"\u20AC"}},
    {"a code point that is no character counts as the three bytes of its replacement",
     std::u32string(2, char32_t{0xD800}), 5, {std::u32string(1, char32_t{0xD800}), std::u32string(1, char32_t{0xD800})}},
};

class messageSplit : public testing::TestWithParam<splitCase> {};

TEST_P(messageSplit, givesTheExpectedPieces) {
  const splitCase& row = GetParam();
  EXPECT_EQ(splitMessage(row.text, row.maxBytes), row.pieces) << row.what;
}

// sentenceName makes each row's sentence the test's name, so the sentences must give distinct
// names.
INSTANTIATE_TEST_SUITE_P(texts, messageSplit, testing::ValuesIn(splitCases),
                         [](const testing::TestParamInfo<splitCase>& info) { return sentenceName(info.param.what); });

TEST(messageSplitLong, everyPieceOfALongAccentedLineFitsAndTheWordsComeBackInOrder) {
  std::u32string line;
  // Each repetition takes 19 bytes (each accented letter is two), so the line is 120 * 19 + 3 =
  // 2283 bytes, at least six pieces of 400.
  for (int i = 0; i < 120; ++i) line += U"caf\u00E9 na\u00EFve \u00FCber ";
  line += U"fin";
  const std::vector<std::u32string> pieces = splitMessage(line, 400);
  ASSERT_GE(pieces.size(), 2u);
  std::u32string joined;
  for (const std::u32string& piece : pieces) {
    EXPECT_LE(toUtf8(piece).size(), 400u);
    EXPECT_NE(piece.front(), U' ');
    EXPECT_NE(piece.back(), U' ');
    // Joining with one blank rebuilds the line only because its words are separated by single
    // blanks and it neither starts nor ends with one.
    joined += (joined.empty() ? U"" : U" ") + piece;
  }
  EXPECT_EQ(joined, line);
}

}  // namespace
