// The connection line: shows the red text it is given, nothing while the link is up, and is redrawn
// only when its text changes.
#include "ui/linkBanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "graphics/font.h"
#include "tests/graphics/textSurfaces.h"
#include "tests/support/traceCapture.h"

namespace {

// Each test starts with the product font loaded, and setup stops the test if that fails, because
// the banner cannot lay out or draw any glyph without it.
class linkBannerTest : public testing::Test {
 protected:
  traceCapture trace;  // keeps the redraw lines off the test output

  void SetUp() override { ASSERT_TRUE(loadFont(productFont())); }

  // Searches every pixel of the banner's surface for one exact value, so only pixels drawn in the
  // banner's own colour count. Edge pixels in blended shades neither prove nor disprove that text
  // is shown.
  static bool anyPixel(const linkBanner& banner, uint32_t colour) {
    std::vector<uint32_t> pixels = pixelsOf(banner.surface);
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
  }
};

}  // namespace

TEST_F(linkBannerTest, shows_its_text_in_red_on_one_row_and_nothing_while_the_link_is_up) {
  linkBanner banner;
  ASSERT_NE(banner.surface, nullptr);
  // The surface is one row high: columns cells of 6 pixels across and 13 pixels down.
  EXPECT_EQ(banner.surface->w, linkBanner::columns * 6);
  EXPECT_EQ(banner.surface->h, 13);
  banner.draw();
  EXPECT_FALSE(anyPixel(banner, linkBanner::colour)) << "nothing to say while the link is up";

  banner.linkStateChanged("No gateway. Trying again in 8 s");
  EXPECT_EQ(banner.shownText(), "No gateway. Trying again in 8 s");
  EXPECT_TRUE(banner.needsRedraw());
  banner.draw();
  EXPECT_TRUE(anyPixel(banner, linkBanner::colour));
  int rowsWithText = 0;
  // Counts the laid-out rows that carry any run. A wrapped message would fill a second row.
  for (const textLine& row : banner.getLayout()->lines) {
    if (row.runs.empty()) continue;
    ++rowsWithText;
    for (const textRun& run : row.runs) EXPECT_EQ(run.colour, linkBanner::colour);
  }
  EXPECT_EQ(rowsWithText, 1) << "one row: the text is not wrapped";

  // The empty text stands for the link being up again.
  banner.linkStateChanged("");
  banner.draw();
  EXPECT_FALSE(anyPixel(banner, linkBanner::colour)) << "the link is back: the line is gone";
  // Beyond the missing red, every pixel must be the cleared value, so the old message leaves no
  // blended traces behind.
  for (uint32_t pixel : pixelsOf(banner.surface)) ASSERT_EQ(pixel, clearPixel);
}

TEST_F(linkBannerTest, the_same_text_again_costs_no_redraw) {
  linkBanner banner;
  banner.linkStateChanged("No gateway. Trying again in 8 s");
  banner.draw();
  EXPECT_FALSE(banner.needsRedraw());
  // Repeating the exact string leaves the banner clean. Only a changed string, such as 8 s turning
  // into 7 s, marks it dirty.
  banner.linkStateChanged("No gateway. Trying again in 8 s");
  EXPECT_FALSE(banner.needsRedraw()) << "the countdown changes once a second, not every frame";
  banner.linkStateChanged("No gateway. Trying again in 7 s");
  EXPECT_TRUE(banner.needsRedraw());
}
