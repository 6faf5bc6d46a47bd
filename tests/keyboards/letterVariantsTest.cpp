// The variant cycles both keyboards step through: every accented letter of the languages written
// in Latin script is reached from its plain letter, and the cycles go round.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "keyboards/letterVariants.h"
#include "tests/support/sentenceName.h"

namespace {

// One language's letters beyond ASCII. Each must be reachable from a single printable ASCII
// character by stepping its variant cycle.
struct languageCase {
  const char* what;
  std::u32string letters;  // small and capital letters beyond ASCII the language writes
};

void PrintTo(const languageCase& c, std::ostream* out) { *out << c.what; }

const languageCase languageCases[] = {
    {"French", U"àâæçéèêëîïôœùûüÿÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ"},
    {"German", U"äöüßÄÖÜẞ"},
    {"Spanish", U"áéíñóúüÁÉÍÑÓÚÜ¿¡"},
    {"Portuguese", U"áâãàçéêíóôõúÁÂÃÀÇÉÊÍÓÔÕÚ"},
    {"Italian", U"àèéìíîòóùúÀÈÉÌÍÎÒÓÙÚ"},
    {"Polish", U"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"},
    {"Czech", U"áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"},
    {"Turkish", U"çğıöşüÇĞİÖŞÜ"},
    {"Danish and Norwegian", U"æøåÆØÅ"},
    {"Swedish and Finnish", U"åäöÅÄÖ"},
    {"Icelandic", U"áðéíóúýþæöÁÐÉÍÓÚÝÞÆÖ"},
};

// The plain character whose cycle holds c, or 0.
char32_t plainOf(char32_t c) {
  // Scans '!' to '~' and returns the first plain character whose variant list contains c. The last
  // test checks that no variant sits under two plain characters, so the first is also the only
  // one.
  for (char32_t plain = U'!'; plain <= U'~'; ++plain) {
    if (letterVariants::of(plain).find(c) != std::u32string_view::npos) return plain;
  }
  return 0;
}

class everyLanguage : public testing::TestWithParam<languageCase> {};

TEST_P(everyLanguage, hasEachOfItsLettersInTheCycleOfOnePlainCharacter) {
  // Iterating a u32string visits whole code points, so each accented letter is one element here.
  for (char32_t c : GetParam().letters) {
    const char32_t plain = plainOf(c);
    // The code point is printed in hex, so a failure names the letter even where the output cannot
    // show it.
    ASSERT_NE(plain, 0u) << GetParam().what << ": U+" << std::hex << static_cast<uint32_t>(c);
    // Stepping from the plain character reaches c.
    char32_t at = plain;
    size_t steps = 0;
    while (at != c && steps < 16) at = letterVariants::next(at), ++steps;
    EXPECT_EQ(at, c) << GetParam().what;
    // The step count found by walking must give the same letter through stepped, so stepped(plain,
    // n) agrees with n calls of next.
    EXPECT_EQ(letterVariants::stepped(plain, steps), c) << GetParam().what;
  }
}

// sentenceName turns each language's description into the generated test's name.
INSTANTIATE_TEST_SUITE_P(languages, everyLanguage, testing::ValuesIn(languageCases),
                         [](const testing::TestParamInfo<languageCase>& info) { return sentenceName(info.param.what); });

struct stepCase {
  const char* what;
  char32_t plain;
  size_t steps;
  char32_t expected;
};

void PrintTo(const stepCase& c, std::ostream* out) { *out << c.what; }

// The 'n' rows show the cycle length: 4 steps return to 'n', so it has three variants, and 5 steps
// wrap round to the first variant, 'ñ'. 'E' stepped twice gives 'È', just as 'e' gives 'é' then
// 'è'.
const stepCase stepCases[] = {
    {"no step is the plain letter", U'e', 0, U'e'},
    {"one step is the commonest accent", U'e', 1, U'é'},
    {"the capital's variants are the small letter's in capitals", U'E', 2, U'È'},
    {"a step past the last variant is the plain letter again", U'n', 4, U'n'},
    {"the steps go round", U'n', 5, U'ñ'},
    {"a letter without variants stays itself", U'k', 3, U'k'},
    {"a digit stays itself", U'7', 1, U'7'},
    {"the question mark opens a Spanish question", U'?', 1, U'¿'},
};

class variantSteps : public testing::TestWithParam<stepCase> {};

TEST_P(variantSteps, giveTheExpectedCharacter) {
  EXPECT_EQ(letterVariants::stepped(GetParam().plain, GetParam().steps), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(steps, variantSteps, testing::ValuesIn(stepCases),
                         [](const testing::TestParamInfo<stepCase>& info) { return sentenceName(info.param.what); });

// next and previous walk the same cycle in opposite directions: y → ý → ÿ → y forward, and back
// the other way. A character without variants, such as 'q', maps to itself both ways.
TEST(letterVariants, nextGoesFromTheLastVariantBackToThePlainLetterAndNoCharacterIsInTwoCycles) {
  EXPECT_EQ(letterVariants::next(U'y'), U'ý');
  EXPECT_EQ(letterVariants::next(U'ý'), U'ÿ');
  EXPECT_EQ(letterVariants::next(U'ÿ'), U'y');
  EXPECT_EQ(letterVariants::next(U'q'), U'q');
  EXPECT_EQ(letterVariants::next(U'é'), U'è');
  EXPECT_EQ(letterVariants::previous(U'y'), U'ÿ');
  EXPECT_EQ(letterVariants::previous(U'ý'), U'y');
  EXPECT_EQ(letterVariants::previous(U'è'), U'é');
  EXPECT_EQ(letterVariants::previous(U'q'), U'q');
  // Every variant of every plain character must map back to that same plain character through
  // plainOf. It must also be at or above 0xA0, so it can never be one of the scanned plain
  // characters.
  for (char32_t plain = U'!'; plain <= U'~'; ++plain) {
    for (char32_t variant : letterVariants::of(plain)) {
      EXPECT_EQ(plainOf(variant), plain) << "U+" << std::hex << static_cast<uint32_t>(variant);
      EXPECT_GE(variant, 0xA0u) << "a variant is never another plain character";
    }
  }
}

}  // namespace
