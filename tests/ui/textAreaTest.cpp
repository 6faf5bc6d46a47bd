// The text area's dirty rules, its surface, and what it renders for each mode.
#include "ui/textArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/font.h"
#include "graphics/textDrawing.h"
#include "tests/graphics/textSurfaces.h"
#include "tests/support/traceCapture.h"

namespace {

// Opaque black with red in the top byte and alpha in the low byte, the order the area's surface
// uses.
constexpr uint32_t black = 0x000000FF;

// The area writes this line once for each render it actually does, so a draw that finds the area
// clean adds nothing.
int redraws(const traceCapture& trace) {
  int n = 0;
  for (const std::string& line : trace.lines()) n += line == "Redrawing TA";
  return n;
}

// What drawTextLayout makes of layout on a fresh transparent surface of the area's size.
std::vector<uint32_t> rendered(const textLayout& layout, const textArea& area, bool topDown, int skip) {
  // A blank surface the size of the area, drawn by the same text drawer. An area's pixels can then
  // be compared exactly with a layout built to hold only the lines expected on screen.
  surfacePtr s = makeTextSurface(area.surface->w, area.surface->h);
  drawTextLayout(layout, s.get(), topDown, skip);
  return pixelsOf(s.get());
}

// Upper-case words only, so that no glyph reaches into the next row and order of drawing is moot.
std::u32string lineWord(int i) { return U"LINE" + std::u32string(1, U'A' + i % 26); }

class textAreaTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(loadFont(productFont())); }
};

TEST_F(textAreaTest, makesATransparentRgbaSurfaceOfItsCellsPlusThreeRows) {
  textArea area(62, 21, nullptr);
  ASSERT_NE(area.surface, nullptr);
  // 62 columns of 6 pixels make 372.
  EXPECT_EQ(area.surface->w, 372);
  EXPECT_EQ(area.surface->h, 213);
  EXPECT_EQ(area.surface->format->BitsPerPixel, 32);
  EXPECT_EQ(area.surface->format->Rmask, 0xFF000000u);
  EXPECT_EQ(area.surface->format->Amask, 0x000000FFu);
  EXPECT_TRUE(area.surface->flags & SDL_SRCALPHA);
  for (uint32_t p : pixelsOf(area.surface)) ASSERT_EQ(p, clearPixel);
  EXPECT_EQ(area.source.w, 372);
  EXPECT_EQ(area.source.h, 213);
  EXPECT_EQ(area.destination.x, 0);
  EXPECT_EQ(area.destination.y, 0);
  // A new area draws bottom-up with no scroll.
  EXPECT_FALSE(area.isTopDown());
  EXPECT_EQ(area.scroll(), 0);
}

TEST_F(textAreaTest, rendersOnceAfterEachChangeAndNeverWhileNothingChanged) {
  textLayout layout(10, 5);
  textArea area(10, 3, &layout);
  traceCapture trace;
  EXPECT_TRUE(area.needsRedraw()) << "a new area is dirty";
  area.draw();
  // The second draw finds the area clean, so only one render is traced.
  area.draw();
  EXPECT_FALSE(area.needsRedraw());
  EXPECT_EQ(redraws(trace), 1);

  struct change {
    const char* what;
    void (*apply)(textArea&, textLayout&);
    bool marksDirty;
  };
  // setScroll with an unchanged value does nothing, but setTopDown always marks the area dirty.
  // Changing the layout object directly does not, because the area only learns of changes made
  // through itself.
  const std::vector<change> changes = {
      {"addText", [](textArea& a, textLayout&) { a.addText(U"hi", black); }, true},
      {"setScroll with the current value", [](textArea& a, textLayout&) { a.setScroll(a.scroll()); }, false},
      {"setScroll with a new value", [](textArea& a, textLayout&) { a.setScroll(a.scroll() + 1); }, true},
      {"setTopDown with the current mode", [](textArea& a, textLayout&) { a.setTopDown(a.isTopDown()); }, true},
      {"setTopDown with a new mode", [](textArea& a, textLayout&) { a.setTopDown(!a.isTopDown()); }, true},
      {"clearSurface", [](textArea& a, textLayout&) { a.clearSurface(); }, true},
      {"setLayout", [](textArea& a, textLayout& l) { a.setLayout(&l); }, true},
      {"a layout changed behind the area's back", [](textArea&, textLayout& l) { l.addText(U"x", black); }, false},
  };
  // Each change starts from a clean area, because every pass of the loop ends with two draws.
  for (const change& c : changes) {
    trace.clear();
    c.apply(area, layout);
    EXPECT_EQ(area.needsRedraw(), c.marksDirty) << c.what;
    area.draw();
    area.draw();
    EXPECT_EQ(redraws(trace), c.marksDirty ? 1 : 0) << c.what;
    EXPECT_FALSE(area.needsRedraw()) << c.what;
  }
}

TEST_F(textAreaTest, withoutALayoutItIgnoresTextAndStaysTransparent) {
  textArea area(10, 3, nullptr);
  traceCapture trace;
  area.draw();
  EXPECT_FALSE(area.needsRedraw()) << "drawing clears the flag even without a layout";
  // Without a layout the text is dropped and the area stays clean.
  area.addText(U"lost", black);
  EXPECT_FALSE(area.needsRedraw());
  EXPECT_EQ(area.getLayout(), nullptr);
  area.draw();
  // Even the first draw, while the new area was still dirty, traces no render when there is no
  // layout.
  EXPECT_TRUE(trace.lines().empty());
  for (uint32_t p : pixelsOf(area.surface)) ASSERT_EQ(p, clearPixel);
}

TEST_F(textAreaTest, bottomUpShowsTheLastLinesAndATrailingEmptyLineTakesNoRow) {
  textLayout layout(10, 21);
  for (int i = 0; i < 5; ++i) layout.addText(lineWord(i) + U"\n", black);
  textArea area(10, 3, &layout);
  area.draw();
  textLayout lastThree(10, 21);
  for (int i = 2; i < 5; ++i) lastThree.addText(lineWord(i) + (i < 4 ? U"\n" : U""), black);
  // The expected pixels come from a layout of just those three lines, with no trailing feed.
  EXPECT_EQ(pixelsOf(area.surface), rendered(lastThree, area, true, 0));
}

TEST_F(textAreaTest, topDownWithScrollNineShowsLinesNineTo29) {
  textLayout layout(10, 21);
  for (int i = 0; i < 30; ++i) layout.addText(lineWord(i) + (i < 29 ? U"\n" : U""), black);
  ASSERT_EQ(layout.lines.size(), 30u);
  textArea area(10, 21, &layout);
  area.setTopDown(true);
  area.setScroll(9);
  area.draw();
  textLayout shown(10, 21);
  for (int i = 9; i < 30; ++i) shown.addText(lineWord(i) + (i < 29 ? U"\n" : U""), black);
  EXPECT_EQ(pixelsOf(area.surface), rendered(shown, area, true, 0));
}

TEST_F(textAreaTest, aRedrawStartsFromAClearSurface) {
  textLayout layout(10, 21);
  layout.addText(U"WWWWWWWWWW", black);
  textArea area(10, 3, &layout);
  area.draw();
  layout.clear();
  layout.addText(U"I", black);
  area.setTopDown(false);  // marks it dirty without clearing the surface
  area.draw();
  EXPECT_EQ(pixelsOf(area.surface), rendered(layout, area, false, 0));
}

}  // namespace
