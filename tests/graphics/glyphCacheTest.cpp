// The most-recently-used glyph cache and the font's failure behaviour.
#include "graphics/glyphCache.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/fallbackFonts.h"
#include "graphics/font.h"
#include "graphics/textDrawing.h"
#include "tests/graphics/textSurfaces.h"
#include "tests/support/traceCapture.h"

namespace {

// Walks the shared cache's list from its head along next, so the codes come out most recently used
// first; the order checks below rely on that.
std::vector<uint32_t> cachedCodes() {
  std::vector<uint32_t> codes;
  for (const glyphEntry* e = sharedGlyphCache().head(); e; e = e->next) codes.push_back(e->code);
  return codes;
}

// A linear search of a fresh snapshot of the list, true when any entry carries this code.
bool cached(uint32_t code) {
  for (uint32_t c : cachedCodes()) {
    if (c == code) return true;
  }
  return false;
}

class glyphCacheTest : public testing::Test {
 protected:
  // Every test starts with the product font loaded, so getGlyph has a face to render from.
  void SetUp() override { ASSERT_TRUE(loadFont(productFont())); }
};

// Codes 0x21 to 0xA1 are 129 distinct ones against a bound of 128: when 0xA1 arrives, 0x21 is the
// least recently used and goes, whatever earlier tests left in the shared cache. Asking for 0x21
// again renders it once more and pushes out 0x22, now the oldest, so the count stays at 128.
TEST_F(glyphCacheTest, the129thDistinctCodePointEvictsTheFirst) {
  const uint32_t first = 0x21;
  for (uint32_t c = first; c < first + 129; ++c) getGlyph(c);
  EXPECT_EQ(sharedGlyphCache().count(), 128);
  EXPECT_EQ(cachedCodes().size(), 128u);
  EXPECT_FALSE(cached(first));

  const uint64_t before = renderedGlyphCount();
  EXPECT_EQ(getGlyph(first)->code, first);
  EXPECT_EQ(renderedGlyphCount(), before + 1) << "the evicted glyph is rendered again";
  EXPECT_EQ(sharedGlyphCache().count(), 128);
  EXPECT_FALSE(cached(first + 1)) << "the least recently used one made room";
}

// A character code equal to a glyph number, and that glyph number in a face, are separate keys:
// character entries have a null face, numbered ones carry theirs. The 200 numbered requests
// afterwards show both kinds fall under the same bound of 128.
TEST_F(glyphCacheTest, glyphsTakenByNumberAreKeptApartFromCharactersAndShareTheBound) {
  FT_Face devanagari = openFallbackFont(static_cast<size_t>(fallbackFonts::shapedFontOf(U'क')));
  ASSERT_NE(devanagari, nullptr);
  const FT_UInt ka = FT_Get_Char_Index(devanagari, U'क');
  ASSERT_NE(ka, 0u);
  // The character whose code is ka's glyph number, and the glyph itself: two entries.
  const glyphEntry* character = getGlyph(ka);
  const glyphEntry* glyph = getGlyph(devanagari, ka);
  EXPECT_NE(character, glyph);
  EXPECT_EQ(glyph->face, devanagari);
  EXPECT_EQ(character->face, nullptr);
  EXPECT_GT(glyph->width, 0) << "the glyph of the font, not of the main font's character";
  const uint64_t before = renderedGlyphCount();
  EXPECT_EQ(getGlyph(devanagari, ka), glyph);
  EXPECT_EQ(renderedGlyphCount(), before) << "found again by face and number";
  for (FT_UInt n = 1; n <= 200; ++n) getGlyph(devanagari, n);
  EXPECT_EQ(sharedGlyphCache().count(), 128);
}

// After a, b and c the list reads c, b, a; the hit on a puts it at the head, giving a, c, b, with
// no rendering and no change of count.
TEST_F(glyphCacheTest, aHitMovesTheEntryToTheHeadWithoutChangingTheCount) {
  for (uint32_t c : {U'a', U'b', U'c'}) getGlyph(c);
  const uint64_t before = renderedGlyphCount();
  const glyphEntry* hit = getGlyph(U'a');
  EXPECT_EQ(hit, sharedGlyphCache().head());
  EXPECT_EQ(cachedCodes(), (std::vector<uint32_t>{U'a', U'c', U'b'}));
  EXPECT_EQ(sharedGlyphCache().count(), 3);
  EXPECT_EQ(renderedGlyphCount(), before);
  EXPECT_EQ(getGlyph(U'a'), hit) << "a hit at the head changes nothing";
}

// The coverage loop reads width times rows bytes as one packed block and wants more than five of
// them non-zero.
TEST_F(glyphCacheTest, aRenderedGlyphHasItsCoverageAndBaselineOffset) {
  const glyphEntry* g = getGlyph(U'H');
  EXPECT_GT(g->width, 0);
  EXPECT_GT(g->rows, 0);
  EXPECT_LE(g->top + g->rows, 10) << "'H' ends on the baseline, 10 pixels below the cell top";
  EXPECT_GE(g->top, 0);
  int covered = 0;
  for (int i = 0; i < g->width * g->rows; ++i) covered += g->bitmap[i] > 0;
  EXPECT_GT(covered, 5);
}

// Three failures: a path that does not exist, a zero-byte file made by opening and closing it for
// writing, and plain text. Each must give exactly one trace line, leave fontFace null and draw
// none of five letters placed 6 pixels apart on a 30 by 13 surface; a fresh traceCapture per path
// keeps their lines apart.
TEST(fontTest, aMissingOrUnreadableFontIsReportedOnceAndDrawsNoGlyphs) {
  const std::string empty = std::string(WEMBO_BINARY_DIR) + "/empty-font.ttf";
  const std::string garbage = std::string(WEMBO_BINARY_DIR) + "/garbage-font.ttf";
  std::fclose(std::fopen(empty.c_str(), "wb"));
  FILE* f = std::fopen(garbage.c_str(), "wb");
  std::fputs("this is not a TrueType font at all", f);
  std::fclose(f);

  for (const std::string& path : {std::string("/nonexistent/font.ttf"), empty, garbage}) {
    traceCapture trace;
    EXPECT_FALSE(loadFont(path.c_str())) << path;
    EXPECT_EQ(fontFace(), nullptr);
    surfacePtr s = makeTextSurface(30, 13);
    const std::vector<uint32_t> before = pixelsOf(s.get());
    for (int n = 0; n < 5; ++n) {
      drawGlyph(static_cast<uint32_t*>(s->pixels), s->w, s->h, 6 * n, 0, U'A' + n, 0xFF0000FF);
    }
    EXPECT_EQ(pixelsOf(s.get()), before) << path;
    EXPECT_EQ(trace.lines(), std::vector<std::string>{"Unable to load font " + path});
  }
  std::remove(empty.c_str());
  std::remove(garbage.c_str());
  EXPECT_TRUE(loadFont(productFont())) << "a good font loads again after a failure";
}

// The face is read from the file as glyphs are drawn, not copied whole onto the heap: loading
// takes far less heap than the file's size, and a face whose file was removed afterwards (an
// update of the plug-in folder) still draws every glyph as the installed font does.
TEST(fontTest, aLoadedFontDrawsFromItsFileWithoutCopyingItToTheHeap) {
  const std::string copy = std::string(WEMBO_BINARY_DIR) + "/removed-font.ttf";
  std::filesystem::copy_file(productFont(), copy, std::filesystem::copy_options::overwrite_existing);
  const auto fileSize = static_cast<size_t>(std::filesystem::file_size(copy));
  const std::u32string sample = U"Hamburgefonstiv 0123 \u00e9\u00e0\u0416\u03a9";

  auto drawSample = [&sample] {
    surfacePtr s = makeTextSurface(6 * static_cast<int>(sample.size()), 13);
    for (size_t n = 0; n < sample.size(); ++n) {
      drawGlyph(static_cast<uint32_t*>(s->pixels), s->w, s->h, 6 * static_cast<int>(n), 0, sample[n], 0x000000FF);
    }
    return pixelsOf(s.get());
  };
  ASSERT_TRUE(loadFont(productFont()));
  const std::vector<uint32_t> installed = drawSample();

  {
    traceCapture quiet;
    // The failed load leaves no face, so heapBefore is taken with no font's memory in use.
    EXPECT_FALSE(loadFont("/nonexistent/font.ttf")) << "no face is left holding memory";
  }
  // uordblks is glibc's count of heap bytes in use; loading the copy may add less than half the
  // file's size.
  const size_t heapBefore = mallinfo2().uordblks;
  ASSERT_TRUE(loadFont(copy.c_str()));
  const size_t heapAfter = mallinfo2().uordblks;
  EXPECT_LT(heapAfter, heapBefore + fileSize / 2) << "the font file was copied to the heap";
  // The file is deleted under the open face; the 25-character sample must still match what the
  // installed font drew.
  std::filesystem::remove(copy);
  EXPECT_EQ(drawSample(), installed);

  EXPECT_TRUE(loadFont(productFont()));
}

// A font file cut short in place while it is open (a copy over it, a full disk) leaves glyphs
// that can no longer be read undrawn; the process goes on, and the installed font draws again.
TEST(fontTest, aFontFileCutShortWhileOpenDrawsNothingOfWhatIsGoneAndDoesNotEndTheProcess) {
  const std::string copy = std::string(WEMBO_BINARY_DIR) + "/cut-font.ttf";
  std::filesystem::copy_file(productFont(), copy, std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(loadFont(copy.c_str()));
  std::filesystem::resize_file(copy, 4096);  // the table directory stays, every glyph is gone

  surfacePtr s = makeTextSurface(60, 13);
  const std::vector<uint32_t> blank = pixelsOf(s.get());
  const std::u32string sample = U"Wq\u00e9\u0416\u03a9";
  for (size_t n = 0; n < sample.size(); ++n) {
    drawGlyph(static_cast<uint32_t*>(s->pixels), s->w, s->h, 6 * static_cast<int>(n), 0, sample[n], 0x000000FF);
  }
  // No pixel of the 60 by 13 surface changes, and the test reaching the next line shows the
  // process went on.
  EXPECT_EQ(pixelsOf(s.get()), blank);
  std::filesystem::remove(copy);

  ASSERT_TRUE(loadFont(productFont()));
  drawGlyph(static_cast<uint32_t*>(s->pixels), s->w, s->h, 0, 0, U'W', 0x000000FF);
  EXPECT_NE(pixelsOf(s.get()), blank) << "the installed font draws again";
}

}  // namespace
