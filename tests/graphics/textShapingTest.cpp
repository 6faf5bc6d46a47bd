// Shaping of the Indic scripts: the glyphs come in the order the script is read in (a vowel sign
// written after its consonant but shown before it comes first, a conjunct is one glyph), and a
// shaped stretch is drawn within its own cells.
#include "graphics/textShaping.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "graphics/fallbackFonts.h"
#include "graphics/font.h"
#include "graphics/glyphCache.h"
#include "graphics/textDrawing.h"
#include "tests/graphics/textSurfaces.h"
#include "text/cellWidth.h"
#include "text/textConversions.h"

namespace {

class textShapingTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(loadFont(productFont())); }
};

// The glyph the script's font gives c on its own (its character map).
FT_UInt ownGlyph(char32_t c) {
  const int font = fallbackFonts::shapedFontOf(c);
  if (font < 0) return 0;
  FT_Face face = openFallbackFont(static_cast<size_t>(font));
  return face ? FT_Get_Char_Index(face, c) : 0;
}

// In an expected order, this stands for a glyph that is the own glyph of none of the word's
// characters (a conjunct, a reph, a sign in another form).
constexpr char32_t formed = U'?';

TEST_F(textShapingTest, glyphsComeInTheOrderTheWordIsShown) {
  struct orderCase {
    const char* what;
    const char* word;
    const char* shown;  // per glyph: the character whose own glyph it is, or '?'
  };
  const std::vector<orderCase> cases = {
      {"Devanagari i-sign (in the width of its consonant) goes before it", "कि", "? क"},
      {"Devanagari k.ss is one conjunct glyph", "क्ष", "?"},
      {"Devanagari reph: the r over the end of the cluster", "र्क", "क ?"},
      {"Devanagari half form before a full consonant", "स्त", "? त"},
      {"Bengali i-sign goes before its consonant", "কি", "ি ক"},
      {"Bengali o: its two parts go around the consonant", "কো", "? ক া"},
      {"Gurmukhi i-sign goes before its consonant", "ਕਿ", "ਿ ਕ"},
      {"Gujarati i-sign (in the width of its consonant) goes before it", "કિ", "? ક"},
      {"Oriya e-sign goes before its consonant", "କେ", "େ କ"},
      {"Tamil o: its two parts go around the consonant", "கொ", "ெ க ா"},
      {"Malayalam e-sign goes before its consonant", "കെ", "െ ക"},
      {"Sinhala e-sign goes before its consonant", "කෙ", "ෙ ක"},
  };
  for (const orderCase& c : cases) {
    const wideText word = fromUtf8(c.word);
    std::vector<FT_UInt> expected;
    for (char32_t s : fromUtf8(c.shown)) {
      if (s != U' ') expected.push_back(s == formed ? 0 : ownGlyph(s));
    }
    const std::vector<FT_UInt> order = shapedGlyphOrder(word);
    ASSERT_EQ(order.size(), expected.size()) << c.what;
    for (size_t i = 0; i < order.size(); ++i) {
      if (expected[i] != 0) {
        EXPECT_EQ(order[i], expected[i]) << c.what << ", glyph " << i;
        continue;
      }
      for (char32_t own : word) EXPECT_NE(order[i], ownGlyph(own)) << c.what << ", glyph " << i;
    }
  }
}

// The pixel columns of s that hold ink.
std::vector<bool> inkedColumns(const SDL_Surface* s) {
  std::vector<bool> inked(static_cast<size_t>(s->w), false);
  const auto* p = static_cast<const uint32_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      if (p[y * s->w + x] != clearPixel) inked[static_cast<size_t>(x)] = true;
    }
  }
  return inked;
}

surfacePtr drawn(const wideText& text) {
  textLayout layout(80, 4);
  layout.addText(text, 0x000000FF);
  surfacePtr s = makeTextSurface(480, 23);
  drawTextLayout(layout, s.get(), true, 0);
  return s;
}

// The first and one past the last inked column of s; {0, 0} when nothing is inked.
std::pair<int, int> inkedSpan(const SDL_Surface* s) {
  const std::vector<bool> inked = inkedColumns(s);
  int first = -1, last = -1;
  for (int x = 0; x < static_cast<int>(inked.size()); ++x) {
    if (!inked[static_cast<size_t>(x)]) continue;
    if (first < 0) first = x;
    last = x;
  }
  return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
}

TEST_F(textShapingTest, aShapedWordThatFitsStaysWithinItsCellsBetweenItsNeighbours) {
  // Words with pre-base signs, conjuncts, reph, stacked letters; some fit only with their letters
  // moved closer together.
  const std::vector<const char*> words = {"कि", "क्षि", "र्क", "हिन्दी", "नमस्ते", "ਸ੍ਰੀ", "નમસ્તે", "ನಮಸ್ಕಾರ", "สวัสดีครับ"};
  surfacePtr xAlone = drawn(U"x");
  const std::vector<bool> xInk = inkedColumns(xAlone.get());
  for (const char* utf8 : words) {
    const wideText word = fromUtf8(utf8);
    const int cells = static_cast<int>(textCells(word));
    surfacePtr alone = drawn(word);
    const auto [first, end] = inkedSpan(alone.get());
    EXPECT_LT(first, end) << utf8 << ": drawn";
    EXPECT_GE(first, 0) << utf8;
    EXPECT_LE(end, 6 * cells) << utf8 << ": ink past its cells";
    // "x" in the cells before and after: what is drawn there is the x alone.
    surfacePtr line = drawn(U"x" + word + U"x");
    const std::vector<bool> inLine = inkedColumns(line.get());
    for (size_t x = 0; x < 6; ++x) {
      EXPECT_EQ(inLine[x], xInk[x]) << utf8 << ": the cell before, column " << x;
      EXPECT_EQ(inLine[6 + 6 * static_cast<size_t>(cells) + x], xInk[x]) << utf8 << ": the cell after, column " << x;
    }
  }
}

TEST_F(textShapingTest, aWordWiderThanItsCellsIsCentredOnThem) {
  // One cell each, but a glyph of 8 pixels or more; a long Malayalam word half as wide again as its cells.
  const std::vector<const char*> words = {"के", "क", "സുഖമാണോ"};
  for (const char* utf8 : words) {
    const wideText word = fromUtf8(utf8);
    const int cells = static_cast<int>(textCells(word));
    // Drawn after three no-break spaces, so that ink reaching to the left stays on the surface.
    surfacePtr s = drawn(U"\u00A0\u00A0\u00A0" + word);
    const auto [first, end] = inkedSpan(s.get());
    ASSERT_GT(end - first, 6 * cells) << utf8 << ": wider than its cells";
    const int overLeft = 18 - first;
    const int overRight = end - (18 + 6 * cells);
    EXPECT_LE(std::abs(overLeft - overRight), 1) << utf8 << ": " << overLeft << " pixels to the left, " << overRight
                                                 << " to the right";
  }
}

TEST_F(textShapingTest, aShapedGlyphNeverErasesTheInkUnderItsBox) {
  // The i-sign's box covers its consonant: where the sign has no ink, the consonant's must stay.
  const glyphEntry* sign = getGlyph(openFallbackFont(static_cast<size_t>(fallbackFonts::shapedFontOf(U'क'))),
                                    shapedGlyphOrder(U"कि").front());
  ASSERT_GT(sign->width, 0);
  surfacePtr s = makeTextSurface(20, 20);
  auto* p = static_cast<uint32_t*>(s->pixels);
  for (int i = 0; i < s->w * s->h; ++i) p[i] = 0x0000FF80;
  drawGlyphInRows(p, s->w, 0, s->h, 4, 4, *sign, 0xFF0000FF);
  for (int i = 0; i < s->w * s->h; ++i) ASSERT_GE(p[i] & 0xFF, 0x80u) << "pixel " << i;
}

TEST_F(textShapingTest, joinersStayInTheStretchAndOtherScriptsEndIt) {
  const wideText text = fromUtf8("क्\u200Dष नम abc");
  EXPECT_EQ(shapedStretchEnd(text, 0), 4u) << "the joiner between two letters belongs to the stretch";
  EXPECT_EQ(shapedStretchEnd(text, 4), 4u) << "a blank starts no stretch";
  EXPECT_EQ(shapedStretchEnd(text, 5), 7u);
  EXPECT_EQ(shapedStretchEnd(text, 8), 8u) << "Latin is not shaped";
  const wideText mixed = fromUtf8("कক");
  EXPECT_EQ(shapedStretchEnd(mixed, 0), 1u) << "another script's letter ends the stretch";
}

}  // namespace
