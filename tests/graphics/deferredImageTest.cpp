// Images decoded on their first draw: nothing held before it, the same pixels as an image loaded
// at once, the same report of an image that does not load, made once whenever it shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/deferredImage.h"
#include "graphics/drawable.h"
#include "graphics/renderList.h"
#include "tests/support/screenKit.h"
#include "tests/support/traceCapture.h"

namespace {

// Copies h * pitch bytes, so the row padding is compared along with the pixels.
std::vector<uint8_t> screenBytes() {
  const auto* p = static_cast<const uint8_t*>(screenSurface->pixels);
  return std::vector<uint8_t>(p, p + static_cast<size_t>(screenSurface->h) * screenSurface->pitch);
}

// Every byte of the screen different from its neighbours, so that any drawing shows.
void patternScreen() {
  auto* p = static_cast<uint8_t*>(screenSurface->pixels);
  for (size_t i = 0; i < static_cast<size_t>(screenSurface->h) * screenSurface->pitch; ++i) {
    // Neighbouring bytes differ by 37, which is odd and so never 0 modulo 256; bytes 0, 1, 2 hold
    // 11, 48, 85.
    p[i] = static_cast<uint8_t>(i * 37 + 11);
  }
}

TEST(deferredImage, holds_nothing_until_drawn_then_draws_what_an_image_loaded_at_once_draws_and_keeps_it) {
  ASSERT_TRUE(startTestScreen());
  // The menu's own image (transparent corners, blended) and an opaque one (copied).
  const std::vector<std::string> paths = {std::string(WEMBO_PLUGIN_DIR) + "/pics/menu.png",
                                          writeSolidPng("deferred-solid.png", 30, 20, 0x336699)};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    traceCapture trace;
    drawable atOnce(path.c_str());
    deferredImage later(path.c_str());
    ASSERT_NE(atOnce.surface, nullptr);
    EXPECT_FALSE(later.decoded());
    EXPECT_EQ(later.placedArea().w, atOnce.placedArea().w);
    EXPECT_EQ(later.placedArea().h, atOnce.placedArea().h);
    atOnce.setPosition(1, 122);
    later.setPosition(1, 122);
    // Both draws start from the same patterned screen, so any byte that differs comes from the two
    // images' drawing.
    patternScreen();
    atOnce.draw();
    const std::vector<uint8_t> expected = screenBytes();
    patternScreen();
    later.draw();
    EXPECT_TRUE(screenBytes() == expected) << "pixels differ";
    EXPECT_TRUE(later.decoded());
    // The pointer is kept so the second draw can be checked to reuse the decoded surface rather
    // than decode again.
    const SDL_Surface* kept = later.surface;
    later.draw();
    EXPECT_EQ(later.surface, kept) << "decoded once, then kept";
    EXPECT_TRUE(trace.lines().empty());
  }
}

TEST(deferredImage, an_image_that_does_not_load_is_reported_once_when_made_or_when_first_drawn) {
  ASSERT_TRUE(startTestScreen());
  struct failCase {
    const char* what;
    bool presentWhenMade;
    std::vector<std::string> traceWhenMade;
    std::vector<std::string> traceWhenDrawn;
  };
  const std::vector<failCase> cases = {
      {"missing from the start", false, {"Unable to load image!"}, {}},
      {"gone between the check and the first draw", true, {}, {"Unable to load image!"}},
  };
  for (const failCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The source is written again each case; the tested path is removed first so a copy left by an
    // earlier case cannot make it present.
    const std::string source = writeSolidPng("deferred-gone-source.png", 8, 8, 0xFF0000);
    const std::string path = (std::filesystem::path(source).parent_path() / "deferred-gone.png").string();
    std::filesystem::remove(path);
    if (c.presentWhenMade) std::filesystem::copy_file(source, path);
    traceCapture trace;
    deferredImage image(path.c_str());
    EXPECT_EQ(trace.lines(), c.traceWhenMade);
    // Removing the file after construction makes every draw find nothing in both cases; only what
    // the constructor saw differs.
    std::filesystem::remove(path);
    // Cleared so the next check counts only reports made while drawing.
    trace.clear();
    patternScreen();
    const std::vector<uint8_t> before = screenBytes();
    // Three draws with at most one expected report line show that a failed load is reported once,
    // not on every draw.
    for (int draws = 0; draws < 3; ++draws) image.draw();
    EXPECT_EQ(trace.lines(), c.traceWhenDrawn);
    EXPECT_FALSE(image.decoded());
    EXPECT_TRUE(screenBytes() == before) << "nothing drawn";
  }
}

}  // namespace
