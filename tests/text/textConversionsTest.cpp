// UTF-8 decoding, narrowing, splitting and case-blind comparison.
#include "text/textConversions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// bytes is the UTF-8 input; expected is what fromUtf8 gives for it.
struct utf8Case {
  const char* what;
  std::string bytes;
  std::u32string expected;
};

// The two-byte forms of U+0092, U+0093, U+0094 and U+0097 come back as the Windows-1252 characters
// of those bytes: right quote, double quotes and em dash.
TEST(textConversionsTest, fromUtf8DecodesSequencesAndWindowsQuotes) {
  // The NUL row builds both strings with explicit lengths, since a literal would end at the NUL.
  const std::vector<utf8Case> cases = {
      {"ASCII stays", "hi!", U"hi!"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"the highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"C2 92 is a right quote", "\xC2\x92", U"\u2019"},
      {"the other Windows quotes and the dash", "\xC2\x93\xC2\x94\xC2\x97", U"\u201C\u201D\u2014"},
      {"an empty input gives nothing", "", U""},
      {"a NUL byte is a code point", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const utf8Case& c : cases) EXPECT_EQ(fromUtf8(c.bytes), c.expected) << c.what;
}

// No byte string but the one true form decodes to a character: a name spelt with an overlong
// form cannot pass for the plain one.
TEST(textConversionsTest, malformedUtf8BecomesReplacementCharactersAndNeverAnotherCharacter) {
  // An overlong form, a surrogate or a value past U+10FFFF gives one U+FFFD per byte, while a
  // valid but unfinished prefix followed by another byte gives one U+FFFD and decoding resumes at
  // that byte.
  const std::vector<utf8Case> cases = {
      {"an overlong 'o' inside a nick", "b\xC1\xAF" "b", U"b\uFFFD\uFFFDb"},
      {"an overlong '/' in two bytes", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"an overlong '/' in three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"an overlong form of U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"an encoded line feed in two bytes", "a\xC0\x8A" "b", U"a\uFFFD\uFFFDb"},
      {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a lone continuation byte", "a\xA9z", U"a\uFFFDz"},
      {"a lone Windows quote byte", "\x92", U"\uFFFD"},
      {"a bad continuation starts afresh", "\xC3" "A", U"\uFFFDA"},
      {"a broken three-byte sequence is one replacement", "\xE2\x82" "x", U"\uFFFDx"},
      {"a lead byte that begins nothing", "\xFE\xFF", U"\uFFFD\uFFFD"},
  };
  for (const utf8Case& c : cases) EXPECT_EQ(fromUtf8(c.bytes), c.expected) << c.what;
}

// A valid prefix cut off by the end is one U+FFFD, as E2 82 after x shows; the six-byte lead FC
// begins nothing, so it and its four following bytes give five.
TEST(textConversionsTest, aSequenceCutOffByTheEndIsOneReplacement) {
  const std::vector<utf8Case> cases = {
      {"a two-byte lead alone", "ab\xC3", U"ab\uFFFD"},
      {"a three-byte sequence missing one byte", "x\xE2\x82", U"x\uFFFD"},
      {"a four-byte sequence missing two", "\xF0\x9F", U"\uFFFD"},
      {"a six-byte lead with four following", "\xFC\x80\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"Latin-1 text is not taken for UTF-8", "caf\xE9", U"caf\uFFFD"},
  };
  for (const utf8Case& c : cases) {
    // A copy in a buffer of its exact size, so ASan sees any read past the end.
    std::vector<char> exact(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(fromUtf8(std::string_view(exact.data(), exact.size())), c.expected) << c.what;
  }
}

// The inputs include an empty text, a cut sequence and bare Windows quote bytes; out must keep its
// prefix and add exactly fromUtf8's result.
TEST(textConversionsTest, appendUtf8AddsWhatFromUtf8GivesAfterWhatIsThere) {
  const char* const inputs[] = {"", "c012", "caf\xC3\xA9 \xE2\x82\xAC", "cut \xE2\x82", "\x93quoted\x94"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    wideText out = U"kept: ";
    appendUtf8(out, input);
    EXPECT_EQ(out, U"kept: " + fromUtf8(input));
  }
}

TEST(textConversionsTest, toNarrowKeepsTheLowByte) {
  // U+20AC keeps its low byte 0xAC; U+00E9 fits a byte and stays 0xE9.
  EXPECT_EQ(toNarrow(U"a\u20AC\u00E9"), "a\xAC\xE9");
  EXPECT_EQ(toNarrow(U""), "");
}

TEST(textConversionsTest, toUtf8EncodesEachCodePointAndReadsBackThroughFromUtf8) {
  struct row {
    const char* what;
    std::u32string text;
    std::string bytes;
  };
  // The last row gives EF BF BD, the encoding of U+FFFD, for both the surrogate and the value past
  // U+10FFFF.
  const row rows[] = {
      {"ASCII byte for byte", U"hi, bob: 0~\x7f", "hi, bob: 0~\x7f"},
      {"two bytes", U"\u00e9\u0100", "\xC3\xA9\xC4\x80"},
      {"three bytes", U"\u20ac\uffff", "\xE2\x82\xAC\xEF\xBF\xBF"},
      {"four bytes", U"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
      {"a surrogate or a value past U+10FFFF is U+FFFD", std::u32string{0xD800, 0x110000}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const row& r : rows) {
    const wideText text(r.text.begin(), r.text.end());
    EXPECT_EQ(toUtf8(text), r.bytes) << r.what;
  }
  const wideText sample = U"jos\u00e9 \u4e2d \U0001F600";
  // The round trip covers one-, two-, three- and four-byte characters.
  EXPECT_EQ(fromUtf8(toUtf8(sample)), sample);
}

TEST(textConversionsTest, splitStringDropsEmptyTokens) {
  using tokens = std::vector<std::string>;
  // Runs of separators and separators at either end give no empty token; a text with no separator
  // is one token.
  EXPECT_EQ(splitString(",,a,,b,", ','), (tokens{"a", "b"}));
  EXPECT_EQ(splitString("", ','), tokens{});
  EXPECT_EQ(splitString(",,,", ','), tokens{});
  EXPECT_EQ(splitString("one two", ' '), (tokens{"one", "two"}));
  EXPECT_EQ(splitString("whole", ','), tokens{"whole"});
}

TEST(textConversionsTest, compareIgnoreCaseTakesBytesAsSigned) {
  struct compareCase {
    const char* a;
    const char* b;
    int expected;
  };
  // compareIgnoreCase gives -1, 0 or 1 in these rows; a string that is a prefix of the other, as
  // icq of ICQ_BW after upper-casing, is less.
  const std::vector<compareCase> cases = {
      {"MSN", "msn", 0},
      {"icq", "ICQ_BW", -1},
      {"ICQ_BW", "icq", 1},
      {"", "", 0},
      {"a", "B", -1},
      {"_", "a", 1},  // compared with 'A' (65) after upper-casing, '_' (95) is greater
      {"\xE9", "A", -1},  // 0xE9 is negative as a signed byte
      {"A", "\xE9", 1},
      {"\x80", "\x7F", -1},
  };
  for (const compareCase& c : cases) {
    EXPECT_EQ(compareIgnoreCase(c.a, c.b), c.expected) << "'" << c.a << "' vs '" << c.b << "'";
  }
}

}  // namespace
