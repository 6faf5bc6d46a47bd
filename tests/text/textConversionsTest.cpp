// UTF-8 decoding, narrowing, splitting and case-blind comparison.
#include "text/textConversions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct utf8Case {
  const char* what;
  std::string bytes;
  std::u32string expected;
};

TEST(textConversionsTest, fromUtf8DecodesSequencesAndWindowsQuotes) {
  const std::vector<utf8Case> cases = {
      {"ASCII stays", "hi!", U"hi!"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a lone 0x92 is a right quote", "\x92", U"\u2019"},
      {"C2 92 is a right quote", "\xC2\x92", U"\u2019"},
      {"the other Windows quotes and the dash", "\x93\x94\x97", U"\u201C\u201D\u2014"},
      {"a lone continuation byte stands for itself", "a\xA9z", U"a\u00A9z"},
      {"an overlong form is accepted", "\xC0\xAF", U"/"},
      {"following bytes are not checked", "\xC3" "A", std::u32string(1, char32_t((0xC3u << 6) + 'A' - 0x3080u))},
      {"an empty input gives nothing", "", U""},
      {"a NUL byte is a code point", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const utf8Case& c : cases) EXPECT_EQ(fromUtf8(c.bytes), c.expected) << c.what;
}

TEST(textConversionsTest, aSequenceCutOffByTheEndDecodesItsBytesOneByOne) {
  const std::vector<utf8Case> cases = {
      {"a two-byte lead alone", "ab\xC3", U"ab\u00C3"},
      {"a three-byte sequence missing one byte", "x\xE2\x82", U"x\u00E2\u0082"},
      {"a four-byte sequence missing two", "\xF0\x9F", U"\u00F0\u009F"},
      {"a six-byte lead with four following", "\xFC\x80\x80\x80\x80", U"\u00FC\u0080\u0080\u0080\u0080"},
      {"Latin-1 text reads as Latin-1 at the end", "caf\xE9", U"caf\u00E9"},
      {"a cut-off tail still maps the Windows quotes", "\xE2\x92", U"\u00E2\u2019"},
  };
  for (const utf8Case& c : cases) {
    // A copy in a buffer of its exact size, so ASan sees any read past the end.
    std::vector<char> exact(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(fromUtf8(std::string_view(exact.data(), exact.size())), c.expected) << c.what;
  }
}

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
  EXPECT_EQ(toNarrow(U"a\u20AC\u00E9"), "a\xAC\xE9");
  EXPECT_EQ(toNarrow(U""), "");
}

TEST(textConversionsTest, toUtf8EncodesEachCodePointAndReadsBackThroughFromUtf8) {
  struct row {
    const char* what;
    std::u32string text;
    std::string bytes;
  };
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
  EXPECT_EQ(fromUtf8(toUtf8(sample)), sample);
}

TEST(textConversionsTest, splitStringDropsEmptyTokens) {
  using tokens = std::vector<std::string>;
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
