// Images kept as their distinct rows: every rectangle drawn from them is, byte for byte, what a
// blit from the full image gives, whatever the rows, formats and clipping; the background keeps
// only its distinct rows and draws the screen it drew before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/compactImage.h"
#include "graphics/distinctRows.h"
#include "graphics/drawable.h"
#include "graphics/renderList.h"
#include "graphics/surfaceBlit.h"
#include "tests/graphics/textSurfaces.h"
#include "tests/support/screenKit.h"
#include "tests/support/traceCapture.h"

namespace {

const std::string backgroundPath = std::string(WEMBO_PLUGIN_DIR) + "/pics/bg.png";

void fillRows(SDL_Surface* s, uint32_t seed, int period) {
  for (int y = 0; y < s->h; ++y) {
    uint32_t value = seed + static_cast<uint32_t>(y % period) * 7919u;
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int i = 0; i < s->w * s->format->BytesPerPixel; ++i) {
      value = value * 1664525u + 1013904223u;
      row[i] = static_cast<uint8_t>(value >> 24);
    }
  }
}

// The bytes of every pixel of a surface, row by row (the padding at the end of a row left out).
std::vector<uint8_t> bytesOf(const SDL_Surface* s) {
  std::vector<uint8_t> out;
  const int rowBytes = s->w * s->format->BytesPerPixel;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + rowBytes);
  }
  return out;
}

// An image to keep as distinct rows, and how the full image is blitted for reference.
struct imageCase {
  std::string what;
  SDL_Surface* image;
  // SDL_BlitSurface, except for a blended image over the screen's layout, where SDL's own fast
  // path rounds differently from the exact blend every drawable uses (blitSurface).
  bool referenceIsOurBlend;
  int distinctRows;  // -1: only fewer than an eighth of the rows
};

struct rectangleCase {
  const char* what;
  std::optional<SDL_Rect> source;
  SDL_Rect at;
  std::optional<SDL_Rect> clip;
};

std::vector<rectangleCase> rectanglesFor(int w, int h) {
  const auto u = [](int v) { return static_cast<Uint16>(v); };
  const auto s = [](int v) { return static_cast<Sint16>(v); };
  return {
      {"the whole image", std::nullopt, {0, 0, 0, 0}, std::nullopt},
      {"the whole image, placed inside", std::nullopt, {9, 6, 0, 0}, std::nullopt},
      {"past the left and top edges", std::nullopt, {-5, -4, 0, 0}, std::nullopt},
      {"past the right and bottom edges", std::nullopt, {20, 15, 0, 0}, std::nullopt},
      {"a source rectangle reaching out of the image", SDL_Rect{-3, -2, u(w + 10), u(h + 10)}, {4, 3, 0, 0},
       std::nullopt},
      {"one pixel", SDL_Rect{s(w / 2), s(h / 2), 1, 1}, {1, 2, 0, 0}, std::nullopt},
      {"the last row", SDL_Rect{0, s(h - 1), u(w), 1}, {0, 0, 0, 0}, std::nullopt},
      {"a band of rows in the middle", SDL_Rect{s(w / 4), s(h / 3), u(w / 2), u(h / 3)}, {3, 5, 0, 0}, std::nullopt},
      {"cut by the destination's clip rectangle", std::nullopt, {2, 2, 0, 0},
       SDL_Rect{5, 4, u(w / 2), u(h / 2)}},
      {"a part, cut by the clip rectangle on two sides", SDL_Rect{1, 1, u(w - 2), u(h - 2)}, {-2, 6, 0, 0},
       SDL_Rect{0, s(h / 2), u(w / 3), u(h)}},
      {"wholly outside", std::nullopt, {s(w + 16), 0, 0, 0}, std::nullopt},
      {"an empty rectangle", SDL_Rect{2, 2, 0, 0}, {4, 4, 0, 0}, std::nullopt},
  };
}

// Destinations: the screen's layout, and a 16-bit one that only SDL's own blit serves.
surfacePtr makeDestination(int w, int h, bool screenLayout) {
  return surfacePtr(screenLayout ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0)
                                 : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0));
}

class distinctRowsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(startTestScreen()); }
};

TEST_F(distinctRowsTest, every_rectangle_drawn_from_the_rows_is_what_a_blit_of_the_full_image_gives) {
  // The shipped background as a drawable holds it (the screen's layout, opaque, blending off).
  drawable background(backgroundPath.c_str());
  ASSERT_NE(background.surface, nullptr);
  ASSERT_EQ(background.surface->flags & SDL_SRCALPHA, 0u) << "the background is drawn as a copy";
  // Every row different, copied: the screen's layout with an alpha channel, blending off.
  surfacePtr allDistinct(SDL_CreateRGBSurface(SDL_SWSURFACE, 37, 23, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000));
  // Blended, rows repeating every 5 (a form's panel with a see-through edge).
  surfacePtr blended(SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, 31, 26, 32, 0xFF0000, 0xFF00, 0xFF,
                                          0xFF000000));
  // 24 bits without alpha, rows repeating every 3: SDL's blit, row by row.
  surfacePtr threeBytes(SDL_CreateRGBSurface(SDL_SWSURFACE, 29, 21, 24, 0xFF0000, 0xFF00, 0xFF, 0));
  ASSERT_TRUE(allDistinct && blended && threeBytes);
  fillRows(allDistinct.get(), 3, 1 << 30);
  SDL_SetAlpha(allDistinct.get(), 0, SDL_ALPHA_OPAQUE);
  fillRows(blended.get(), 5, 5);
  fillRows(threeBytes.get(), 7, 3);

  const std::vector<imageCase> images = {
      {"the background", background.surface, false, -1},
      {"an image whose rows all differ", allDistinct.get(), false, 23},
      {"a blended image with repeating rows", blended.get(), true, 5},
      {"a 24-bit image with repeating rows", threeBytes.get(), false, 3},
  };
  for (const imageCase& image : images) {
    const distinctRows rows(image.image);
    ASSERT_TRUE(rows.valid()) << image.what;
    EXPECT_EQ(rows.width(), image.image->w) << image.what;
    EXPECT_EQ(rows.height(), image.image->h) << image.what;
    if (image.distinctRows >= 0) {
      EXPECT_EQ(rows.distinct(), image.distinctRows) << image.what;
    } else {
      EXPECT_LT(rows.distinct(), image.image->h / 8) << image.what;
    }
    const int w = image.image->w, h = image.image->h;
    for (const bool screenLayout : {true, false}) {
      for (const rectangleCase& c : rectanglesFor(w, h)) {
        SCOPED_TRACE(image.what + ", " + c.what + (screenLayout ? ", screen layout" : ", 16 bits"));
        surfacePtr ours = makeDestination(w + 16, h + 12, screenLayout);
        surfacePtr reference = makeDestination(w + 16, h + 12, screenLayout);
        ASSERT_TRUE(ours && reference);
        fillRows(ours.get(), 11, 1 << 30);
        std::memcpy(reference->pixels, ours->pixels, static_cast<size_t>(ours->h) * ours->pitch);
        if (c.clip) {
          SDL_Rect clip = *c.clip;
          SDL_SetClipRect(ours.get(), &clip);
          SDL_SetClipRect(reference.get(), &clip);
        }
        SDL_Rect sourceOurs = c.source.value_or(SDL_Rect{}), sourceReference = sourceOurs;
        SDL_Rect atOurs = c.at, atReference = c.at;
        const int resultOurs = rows.blit(c.source ? &sourceOurs : nullptr, ours.get(), &atOurs);
        SDL_Rect* fromReference = c.source ? &sourceReference : nullptr;
        const int resultReference =
            image.referenceIsOurBlend && screenLayout
                ? blitSurface(image.image, fromReference, reference.get(), &atReference)
                : SDL_BlitSurface(image.image, fromReference, reference.get(), &atReference);
        EXPECT_EQ(resultOurs, resultReference);
        EXPECT_EQ(std::vector<int>({atOurs.x, atOurs.y, atOurs.w, atOurs.h}),
                  std::vector<int>({atReference.x, atReference.y, atReference.w, atReference.h}));
        EXPECT_TRUE(bytesOf(ours.get()) == bytesOf(reference.get())) << "pixels differ";
      }
    }
  }
}

TEST_F(distinctRowsTest, holds_nothing_for_what_it_cannot_index) {
  surfacePtr paletted(SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 8, 0, 0, 0, 0));
  ASSERT_TRUE(paletted);
  for (SDL_Surface* image : {static_cast<SDL_Surface*>(nullptr), paletted.get()}) {
    const distinctRows rows(image);
    EXPECT_FALSE(rows.valid());
    EXPECT_EQ(rows.bytes(), 0u);
    SDL_Rect at{0, 0, 0, 0};
    EXPECT_EQ(rows.blit(nullptr, screenSurface, &at), -1) << "nothing to draw is an error, not a crash";
  }
}

// Writes a 24-bit BMP whose rows all differ; returns its path.
std::string writeDistinctBmp(int w, int h) {
  surfacePtr image(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0xFF00, 0xFF, 0));
  fillRows(image.get(), 13, 1 << 30);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("distinct-rows-" + std::to_string(getpid()) + ".bmp")).string();
  SDL_SaveBMP(image.get(), path.c_str());
  return path;
}

TEST_F(distinctRowsTest, the_background_keeps_its_distinct_rows_and_any_other_image_what_it_kept_before) {
  const std::string distinctPath = writeDistinctBmp(40, 30);
  struct loadCase {
    const char* what;
    std::string path;
    bool compact;
  };
  const std::vector<loadCase> cases = {
      {"the shipped background", backgroundPath, true},
      {"an image whose rows all differ", distinctPath, false},
  };
  // Whole refreshes and the render list's refresh of a changed area (the screen's clip rectangle).
  const std::vector<SDL_Rect> areas = {{0, 0, 480, 272}, {385, 12, 95, 200}, {0, 250, 480, 22}, {17, 33, 1, 1}};
  for (const loadCase& c : cases) {
    drawable full(c.path.c_str());
    compactImage compact(c.path.c_str());
    ASSERT_NE(full.surface, nullptr) << c.what;
    ASSERT_TRUE(compact.loaded()) << c.what;
    const size_t fullBytes = static_cast<size_t>(full.surface->h) * full.surface->pitch;
    if (c.compact) {
      EXPECT_EQ(compact.surface, nullptr) << c.what << ": the full surface is freed";
      EXPECT_LT(compact.bytes(), fullBytes / 10) << c.what;
    } else {
      EXPECT_NE(compact.surface, nullptr) << c.what;
      EXPECT_EQ(compact.bytes(), fullBytes) << c.what;
    }
    for (const Sint16 offset : {0, 7}) {
      full.setPosition(offset, offset);
      compact.setPosition(offset, offset);
      for (SDL_Rect area : areas) {
        SCOPED_TRACE(std::string(c.what) + ", area at " + std::to_string(area.x) + "," + std::to_string(area.y));
        fillRows(screenSurface, 17, 1 << 30);
        SDL_SetClipRect(screenSurface, &area);
        full.draw();
        const std::vector<uint8_t> expected = bytesOf(screenSurface);
        fillRows(screenSurface, 17, 1 << 30);
        compact.draw();
        SDL_SetClipRect(screenSurface, nullptr);
        EXPECT_TRUE(bytesOf(screenSurface) == expected) << "pixels differ";
      }
    }
  }
  std::filesystem::remove(distinctPath);
}

TEST_F(distinctRowsTest, a_missing_image_draws_nothing_and_says_so_as_any_drawable) {
  traceCapture trace;
  compactImage missing("./pics/no-such-background.png");
  EXPECT_FALSE(missing.loaded());
  EXPECT_EQ(missing.bytes(), 0u);
  EXPECT_EQ(trace.lines(), std::vector<std::string>{"Unable to load image!"});
  fillRows(screenSurface, 19, 1 << 30);
  const std::vector<uint8_t> before = bytesOf(screenSurface);
  missing.draw();
  EXPECT_TRUE(bytesOf(screenSurface) == before);
}

}  // namespace
