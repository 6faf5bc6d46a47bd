// A paragraph's direction from its first strong character, and the test for text to reorder.
#include "text/textDirection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// firstStrongDirection falls back to left to right when no strong character is found, as for the
// empty text and Arabic-Indic digits alone.
TEST(textDirectionTest, theFirstStrongCharacterOutsideIsolatesGivesTheDirection) {
  struct directionCase {
    std::u32string text;
    textDirection direction;
    bool reorders;
    const char* what;
  };
  const auto ltr = textDirection::leftToRight;
  const auto rtl = textDirection::rightToLeft;
  // mayReorder is true in these rows only with a right-to-left character or a bidi override in the
  // text; Chinese and digits alone need none.
  const std::vector<directionCase> cases = {
      {U"", ltr, false, "nothing"},
      {U"hello \u05E9", ltr, true, "a Latin letter first"},
      {U"123, \u05E9\u05DC", rtl, true, "digits and punctuation are not strong"},
      {U"\u0645\u0631\u062D\u0628\u0627 abc", rtl, true, "Arabic first"},
      {U"\u2067abc\u2069 \u05D0", rtl, true, "what an isolate holds is passed over"},
      {U"\u00E9\u05D0", ltr, true, "an accented Latin letter is strong"},
      {U"\u0416\u05D0", ltr, true, "Cyrillic is strong left to right"},
      {U"\u4E2D\u6587", ltr, false, "Chinese is left to right and needs no reordering"},
      {U"abc\u202E", ltr, true, "an override may reorder"},
      {U"\u0661\u0662", ltr, false, "Arabic-Indic digits alone"},
  };
  // The isolate row has Latin letters inside U+2067 to U+2069, so the first strong character
  // counted is the Hebrew after it.
  for (const directionCase& c : cases) {
    EXPECT_EQ(firstStrongDirection(c.text), c.direction) << c.what;
    EXPECT_EQ(mayReorder(c.text), c.reorders) << c.what;
  }
}

}  // namespace
