// Glyph blending and clipping, and where drawTextLayout puts the lines.
#include "graphics/textDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/font.h"
#include "graphics/glyphCache.h"
#include "tests/graphics/textSurfaces.h"

namespace {

// Every test here starts with the product font loaded. A fatal failure in SetUp keeps gtest from
// running the test body, so no test draws without a font.
class textDrawingTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(loadFont(productFont())); }
};

// Passes the surface's own pixel buffer, width and height to drawGlyph. So x and y are the pixel
// position of the character's cell on the surface, and pixels are 32-bit values indexed as row *
// width + col.
void draw(SDL_Surface* s, int x, int y, uint32_t code, uint32_t colour) {
  drawGlyph(static_cast<uint32_t*>(s->pixels), s->w, s->h, x, y, code, colour);
}

// The expected value of every pixel is computed here from the cached glyph bitmap, not taken from
// a reference drawing. Outside the glyph's box the background must stay as it was. Inside it, the
// bitmap byte f is the coverage.
TEST_F(textDrawingTest, aGlyphTakesTheColourWithAlphaEqualToCoverage) {
  // One blend case: the label printed on failure, the value every pixel is filled with first, and
  // the text colour passed to drawGlyph.
  struct blendCase {
    const char* what;
    uint32_t background;
    uint32_t colour;
  };
  const std::vector<blendCase> cases = {
      {"red on a cleared surface is pure red", clearPixel, 0xFF0000FF},
      {"the colour's own alpha is not used", clearPixel, 0x00FF0000},
      {"on an opaque pixel the channels are mixed", 0x0000FFFF, 0xFF0000FF},
  };
  const glyphEntry* g = getGlyph(U'A');
  const int x = 6, y = 10;
  for (const blendCase& c : cases) {
    surfacePtr s = makeTextSurface(20, 30);
    auto* p = static_cast<uint32_t*>(s->pixels);
    for (int i = 0; i < s->w * s->h; ++i) p[i] = c.background;
    draw(s.get(), x, y, U'A', c.colour);
    for (int row = 0; row < s->h; ++row) {
      for (int col = 0; col < s->w; ++col) {
        // j and i are the pixel's column and row inside the glyph bitmap, because the bitmap
        // starts left and top pixels away from the cell origin. For example, with x = 6 and left =
        // 1, surface column 8 gives j = 8 - 6 - 1 = 1.
        const int j = col - x - g->left, i = row - y - g->top;
        uint32_t expected = c.background;
        if (i >= 0 && i < g->rows && j >= 0 && j < g->width) {
          const uint32_t f = g->bitmap[i * g->width + j];
          // A background whose low byte is zero counts as empty. The pixel then takes the colour's
          // upper three bytes with the low byte set to the coverage. That is why the colour
          // 0x00FF0000 is expected to give 0x00FF00 followed by f: its own low byte plays no part.
          if ((c.background & 0xFF) == 0) {
            expected = (c.colour & 0xFFFFFF00) | f;
          } else {
            expected = f;
            // Over a non-empty background, each of the upper three bytes is mixed as (a * f + b *
            // (255 - f)) >> 8, and the low byte becomes f. For example, a = 255, b = 0 and f = 128
            // give 32640 >> 8 = 127.
            for (int shift : {8, 16, 24}) {
              const uint32_t a = (c.colour >> shift) & 0xFF, b = (c.background >> shift) & 0xFF;
              expected |= ((a * f + b * (255 - f)) >> 8) << shift;
            }
          }
        }
        ASSERT_EQ(p[row * s->w + col], expected) << c.what << " at " << col << "," << row;
      }
    }
  }
  // This surface is not filled first, so the glyph goes onto a freshly made surface. At least one
  // pixel must come out as exactly the text colour, which needs a coverage of 255 somewhere in the
  // bitmap.
  surfacePtr red = makeTextSurface(20, 30);
  draw(red.get(), x, y, U'A', 0xFF0000FF);
  bool opaqueRed = false;
  for (uint32_t v : pixelsOf(red.get())) opaqueRed = opaqueRed || v == 0xFF0000FF;
  EXPECT_TRUE(opaqueRed) << "the stems of 'A' are fully covered";
}

// The cell origin is only one row above the top edge. For all three characters, including g with
// its descender, the test expects the surface to be unchanged, so such a cell is skipped whole
// rather than clipped.
TEST_F(textDrawingTest, aCellStartingAboveTheSurfaceDrawsNothing) {
  surfacePtr s = makeTextSurface(20, 20);
  const std::vector<uint32_t> before = pixelsOf(s.get());
  for (uint32_t code : {U'A', U'g', U'\u00C9'}) draw(s.get(), 0, -1, code, 0xFF0000FF);
  EXPECT_EQ(pixelsOf(s.get()), before);
}

// Draws into a small surface lying inside a larger buffer with guard pixels around it, and checks
// every surface pixel against the same glyph drawn unclipped into a big canvas.
TEST_F(textDrawingTest, glyphBoxesPastAnyEdgeAreClipped) {
  // The surface size defaults to 10 by 12 pixels, and the last case overrides it. x and y give the
  // cell origin on that surface.
  struct clipCase {
    const char* what;
    uint32_t code;
    int x, y;
    int width = 10, height = 12;
  };
  // This font keeps its glyphs below the cell top at 10 px; a glyph that rises above it is made
  // by moving the cached full block up (SetUp loads the font afresh for every test).
  const uint32_t raisedBlock = U'\u2588';
  // getGlyph returns a writable cache entry. Setting top to -4 puts the block's box four rows
  // above its cell origin, so a block drawn at y = 0 loses its first rows at the top edge.
  getGlyph(raisedBlock)->top = -4;
  const std::vector<clipCase> cases = {
      {"left edge: the full block has a negative left bearing", U'\u2588', 0, 1},
      {"right edge", U'W', 10 - 3, 1},
      {"bottom edge: the box-drawing bar is taller than its cell", U'\u2502', 2, 12 - 10},
      {"bottom edge: a cell partly below the surface", U'g', 2, 12 - 6},
      {"top edge", raisedBlock, 2, 0},
      {"all edges at once", raisedBlock, 0, 0, 4, 6},
  };
  // These checks confirm the font facts that the left-edge and bar cases depend on. Without them,
  // those cases could stop crossing an edge and still pass.
  ASSERT_LT(getGlyph(U'\u2588')->left, 0);
  ASSERT_GT(getGlyph(U'\u2502')->top + getGlyph(U'\u2502')->rows, 10);
  for (const clipCase& c : cases) {
    const int width = c.width, height = c.height;
    const int guard = 64;
    const uint32_t sentinel = 0xDEADBEEF;
    // The buffer is laid out as 64 sentinel pixels, then the width * height surface, then 64 more
    // sentinels. A write just before or after the surface changes a sentinel and is caught by the
    // loop below.
    std::vector<uint32_t> buffer(guard + width * height + guard, sentinel);
    uint32_t* pixels = buffer.data() + guard;
    std::fill(pixels, pixels + width * height, clearPixel);
    drawGlyph(pixels, width, height, c.x, c.y, c.code, 0x00FF00FF);

    // The reference canvas has 20 pixels of margin on every side, so the same glyph is drawn there
    // without clipping. Surface pixel (col, row) corresponds to canvas pixel (col + 20, row + 20).
    const int margin = 20;
    surfacePtr canvas = makeTextSurface(width + 2 * margin, height + 2 * margin);
    draw(canvas.get(), c.x + margin, c.y + margin, c.code, 0x00FF00FF);
    const auto* reference = static_cast<const uint32_t*>(canvas->pixels);

    for (int i = 0; i < guard; ++i) {
      ASSERT_EQ(buffer[i], sentinel) << c.what;
      ASSERT_EQ(buffer[guard + width * height + i], sentinel) << c.what;
    }
    int drawn = 0;
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col) {
        const uint32_t want = reference[(row + margin) * canvas->w + col + margin];
        ASSERT_EQ(pixels[row * width + col], want) << c.what << " at " << col << "," << row;
        // Counting the ink inside makes each case show that the glyph really reaches into the
        // surface. A glyph placed wholly outside would otherwise pass with an empty surface.
        drawn += want != clearPixel;
      }
    }
    EXPECT_GT(drawn, 0) << c.what << ": part of the glyph is inside";
  }
}

// The layout's lines, as drawn by hand with drawGlyph at the given cell rows, in the given order.
std::vector<uint32_t> expectedDrawing(int w, int h, const std::vector<std::pair<std::u32string, int>>& rows) {
  surfacePtr s = makeTextSurface(w, h);
  for (const auto& [text, y] : rows) {
    for (size_t n = 0; n < text.size(); ++n) draw(s.get(), 6 * static_cast<int>(n), y, text[n], 0x000000FF);
  }
  return pixelsOf(s.get());
}

// Builds count lines named "LA", "LB" and onward, in a layout 62 cells wide with a limit of 100.
// Line feeds go only between the lines, so no empty line follows the last one.
textLayout numberedLines(int count) {
  textLayout layout(62, 100);
  for (int i = 0; i < count; ++i) {
    if (i > 0) layout.addText(U"\n", 0x000000FF);
    layout.addText(U"L" + std::u32string(1, U'A' + i), 0x000000FF);
  }
  return layout;
}

// The trailing blank matches what the layout stores after each word.
std::u32string lineText(int i) { return U"L" + std::u32string(1, U'A' + i) + U" "; }

TEST_F(textDrawingTest, bottomUpPutsTheNewestLineAtRow200OfA213PixelSurface) {
  textLayout layout = numberedLines(25);
  layout.addText(U"\n", 0x000000FF);  // an empty last line takes no row
  surfacePtr s = makeTextSurface(62 * 6, 213);
  drawTextLayout(layout, s.get(), false, 0);
  std::vector<std::pair<std::u32string, int>> rows;
  for (int r = 0; r < 21; ++r) rows.push_back({lineText(24 - r), 200 - 10 * r});
  EXPECT_EQ(pixelsOf(s.get()), expectedDrawing(62 * 6, 213, rows)) << "lines 4 to 24, the oldest at row 0";
  // Drawing leaves the layout unchanged: it still holds the 25 text lines plus the empty one.
  EXPECT_EQ(layout.lines.size(), 26u);
  EXPECT_EQ(layout.lines.front().runs.front().text, lineText(0)) << "the layout keeps its order";
}

TEST_F(textDrawingTest, topDownWithSkipTwoDrawsTheThirdLineInRowZero) {
  textLayout layout = numberedLines(5);
  surfacePtr s = makeTextSurface(60, 33);
  drawTextLayout(layout, s.get(), true, 2);
  EXPECT_EQ(pixelsOf(s.get()), expectedDrawing(60, 33, {{lineText(2), 0}, {lineText(3), 10}, {lineText(4), 20}}));
}

// "abcdefgh" plus its blank takes 9 of the 10 cells. Row 0 goes to it rather than to the empty
// line before it.
TEST_F(textDrawingTest, topDownPassesOverAnEmptyFirstLine) {
  textLayout layout(10, 10);
  layout.addText(U"\nabcdefgh", 0x000000FF);  // the first line stays empty
  surfacePtr s = makeTextSurface(90, 23);
  drawTextLayout(layout, s.get(), true, 0);
  EXPECT_EQ(pixelsOf(s.get()), expectedDrawing(90, 23, {{U"abcdefgh ", 0}}));
}

TEST_F(textDrawingTest, aSkipAtOrPastTheEndDrawsNothing) {
  textLayout layout = numberedLines(3);
  layout.addText(U"\n", 0x000000FF);
  const std::vector<uint32_t> blank = pixelsOf(makeTextSurface(60, 33).get());
  // Top-down all 4 lines are walked; bottom-up the empty last line is passed over first, leaving 3.
  const std::vector<std::pair<bool, int>> cases = {{true, 4},  {true, 5},  {true, 1000},  {true, 2147483647},
                                                   {false, 3}, {false, 4}, {false, 1000}, {false, 2147483647}};
  for (const auto& [topDown, skip] : cases) {
    surfacePtr s = makeTextSurface(60, 33);
    drawTextLayout(layout, s.get(), topDown, skip);
    EXPECT_EQ(pixelsOf(s.get()), blank) << "topDown " << topDown << ", skip " << skip;
  }
  // Bottom-up, the empty line is passed over first. Skip 2 then passes over "LC" and "LB", leaving
  // "LA" to draw.
  surfacePtr s = makeTextSurface(60, 33);
  drawTextLayout(layout, s.get(), false, 2);
  EXPECT_NE(pixelsOf(s.get()), blank) << "one line short of the end still draws the oldest line";
}

}  // namespace

namespace {

// The pixel columns of a surface that hold any drawn pixel.
std::vector<bool> inkedColumns(const SDL_Surface* s) {
  // A column is inked when any of its rows holds a value other than clearPixel.
  std::vector<bool> inked(static_cast<size_t>(s->w), false);
  const auto* p = static_cast<const uint32_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) inked[static_cast<size_t>(x)] = inked[static_cast<size_t>(x)] || p[y * s->w + x] != clearPixel;
  return inked;
}

// Each case sets where every visible character's cell starts. A wide character or a box moves the
// next character by 12 pixels, and a joiner or a variation selector moves it by none.
TEST_F(textDrawingTest, charactersAreDrawnAtTheCellsTheyTake) {
  struct cellCase {
    const char* what;
    std::u32string text;
    // Each character drawn alone, at the pixel column its cells start at.
    std::vector<std::pair<char32_t, int>> glyphs;
  };
  const std::vector<cellCase> cases = {
      {"a wide character takes two cells", U"a\u4F60b", {{U'a', 0}, {U'\u4F60', 6}, {U'b', 18}}},
      {"a joiner and a variation selector take none", U"a\u200D\uFE0Fb", {{U'a', 0}, {U'b', 6}}},
      {"a Hebrew letter from a fallback font takes one", U"b\u05D0c", {{U'b', 0}, {U'\u05D0', 6}, {U'c', 12}}},
      {"a box takes two cells", U"\U0010FFFDb", {{U'\U0010FFFD', 0}, {U'b', 12}}},
  };
  for (const cellCase& c : cases) {
    // The layout is 20 cells wide with a limit of 1. The 120-pixel surface holds exactly those 20
    // cells, and its 13 rows hold one line.
    textLayout layout(20, 1);
    layout.addText(c.text, 0x000000FF);
    surfacePtr drawn = makeTextSurface(120, 13);
    drawTextLayout(layout, drawn.get(), true, 0);
    surfacePtr expected = makeTextSurface(120, 13);
    for (const auto& [code, x] : c.glyphs) draw(expected.get(), x, 0, code, 0x000000FF);
    EXPECT_EQ(pixelsOf(drawn.get()), pixelsOf(expected.get())) << c.what;
  }
}

TEST_F(textDrawingTest, aCombiningMarkIsDrawnOverTheLetterBeforeIt) {
  textLayout layout(20, 1);
  layout.addText(U"e\u0301x", 0x000000FF);
  // total counts cells, so the mark must add nothing to the e's cell.
  EXPECT_EQ(layout.lines.back().total, 3u) << "e, its mark and x take two cells and a blank";
  surfacePtr drawn = makeTextSurface(60, 13);
  drawTextLayout(layout, drawn.get(), true, 0);
  surfacePtr plain = makeTextSurface(60, 13);
  draw(plain.get(), 0, 0, U'e', 0x000000FF);
  draw(plain.get(), 6, 0, U'x', 0x000000FF);
  // The accent must add ink somewhere, yet every inked column of the drawing must also be inked in
  // the plain e and x. That places the accent inside the columns the e already uses.
  EXPECT_NE(pixelsOf(drawn.get()), pixelsOf(plain.get())) << "the accent is drawn";
  const std::vector<bool> withMark = inkedColumns(drawn.get());
  const std::vector<bool> without = inkedColumns(plain.get());
  EXPECT_EQ(withMark, without) << "the accent adds no column of its own: it sits on the e";
}

TEST_F(textDrawingTest, aCharacterNoFontHasIsABoxWithItsLastTwoHexDigits) {
  // A code point no font has gets an 11 by 9 box, which fits in two 6-pixel cells. Its first
  // bitmap row is the top edge and must be fully covered.
  const glyphEntry* box = getGlyph(U'\U0010FFFD');
  ASSERT_EQ(box->width, 11);
  ASSERT_EQ(box->rows, 9);
  const glyphEntry* other = getGlyph(U'\U0010FFFE');
  ASSERT_EQ(other->width, 11);
  int differing = 0;
  // The boxes for FD and FE are the same size, so comparing them pixel by pixel is enough to show
  // that the digits drawn inside differ.
  for (int i = 0; i < 11 * 9; ++i) differing += box->bitmap[i] != other->bitmap[i];
  EXPECT_GT(differing, 0) << "FD and FE are told apart";
  for (int x = 0; x < 11; ++x) EXPECT_EQ(box->bitmap[x], 255) << "the box's top edge";
}

}  // namespace

namespace {

TEST_F(textDrawingTest, anEmojiSequenceIsDrawnAsOnePictureInItsOwnColoursOverTwoCells) {
  struct pictureCase {
    const char* what;
    std::u32string sequence;
  };
  const std::vector<pictureCase> cases = {
      {"a face", U"\U0001F600"},
      {"a thumb with a skin tone", U"\U0001F44D\U0001F3FD"},
      {"a family of three joined by zero-width joiners", U"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"the flag of France from two regional indicators", U"\U0001F1EB\U0001F1F7"},
      {"the rainbow flag", U"\U0001F3F3\uFE0F\u200D\U0001F308"},
      {"a heart asked for as an emoji", U"\u2764\uFE0F"},
      {"the keycap of a digit", U"7\uFE0F\u20E3"},
      {"the keycap of a number sign", U"#\uFE0F\u20E3"},
  };
  for (const pictureCase& c : cases) {
    // A picture comes with its own colour array rather than only a coverage bitmap. Its absence
    // means the sequence fell back to a font's glyph.
    const glyphEntry& picture = sequenceGlyph(c.sequence, 2);
    ASSERT_NE(picture.colours, nullptr) << c.what << ": a picture, not a font's glyph";
    textLayout layout(20, 1);
    layout.addText(U"a" + c.sequence + U"b", 0x000000FF);
    surfacePtr drawn = makeTextSurface(120, 13);
    drawTextLayout(layout, drawn.get(), true, 0);
    surfacePtr expected = makeTextSurface(120, 13);
    draw(expected.get(), 0, 0, U'a', 0x000000FF);
    // The picture is expected at pixel column 6, with "b" at 18, so the whole sequence takes 12
    // pixels however many code points it has.
    drawGlyphInRows(static_cast<uint32_t*>(expected->pixels), expected->w, 0, expected->h, 6, 0, picture, 0x000000FF);
    draw(expected.get(), 18, 0, U'b', 0x000000FF);
    EXPECT_EQ(pixelsOf(drawn.get()), pixelsOf(expected.get())) << c.what;
    // Its colours are its own: in red text the picture is the same.
    textLayout red(20, 1);
    red.addText(c.sequence, 0xFF0000FF);
    surfacePtr inRed = makeTextSurface(120, 13);
    // The sequence is drawn alone in red text and must equal the picture drawn in black at column
    // 0. This shows the text colour never changes its pixels.
    drawTextLayout(red, inRed.get(), true, 0);
    surfacePtr alone = makeTextSurface(120, 13);
    drawGlyphInRows(static_cast<uint32_t*>(alone->pixels), alone->w, 0, alone->h, 0, 0, picture, 0x000000FF);
    EXPECT_EQ(pixelsOf(inRed.get()), pixelsOf(alone.get())) << c.what;
  }
}

// The bare thumb, two skin tones and two flags must all give different pictures. Each picture's
// width * rows colour values are copied, and all ten pairs are compared.
TEST_F(textDrawingTest, differentSequencesOfTheSameEmojiAreDifferentPictures) {
  const std::u32string sequences[] = {U"\U0001F44D", U"\U0001F44D\U0001F3FB", U"\U0001F44D\U0001F3FF",
                                      U"\U0001F1EB\U0001F1F7", U"\U0001F1F7\U0001F1FA"};
  std::vector<std::vector<uint32_t>> pictures;
  for (const std::u32string& sequence : sequences) {
    const glyphEntry& g = sequenceGlyph(sequence, 2);
    ASSERT_NE(g.colours, nullptr);
    pictures.emplace_back(g.colours.get(), g.colours.get() + g.width * g.rows);
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    for (size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j;
  }
}

}  // namespace
