// blitSurface against SDL_BlitSurface: the same pixels (every alpha, source and destination value
// of a channel), the same clipping, and SDL's own blit for what it does not blend itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/surfaceBlit.h"
#include "tests/graphics/textSurfaces.h"

namespace {

// The screen's layout on the desktop: 32 bits, no alpha.
surfacePtr makeScreenLike(int width, int height) {
  return surfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xFF0000, 0xFF00, 0xFF, 0));
}

surfacePtr makeAlphaSurface(int width, int height, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return surfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, width, height, 32, r, g, b, a));
}

// The colour channels only: SDL's generic blend leaves carries in the unused byte.
std::vector<uint32_t> colours(const SDL_Surface* s) {
  std::vector<uint32_t> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) out.push_back(row[x] & 0xFFFFFF);
  }
  return out;
}

// An image converted to the screen's layout with an alpha channel, its blending switched off (as
// a drawable does for an opaque image).
surfacePtr makeOpaqueImage(int width, int height) {
  surfacePtr image = makeAlphaSurface(width, height, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  if (image) SDL_SetAlpha(image.get(), 0, SDL_ALPHA_OPAQUE);
  return image;
}

void fill(SDL_Surface* s, uint32_t seed) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      row[x] = seed;
    }
  }
}

TEST(surfaceBlit, blends_every_alpha_source_and_destination_value_as_sdls_generic_blend_does) {
  // Every (alpha, source value, destination value) once, in a 4096 x 4096 surface. The three
  // channels get different values, so a channel mixed up with another shows. The reference is
  // SDL's own blit of the same colours from a 0xRRGGBBAA surface, which SDL blends in its generic
  // way; for the screen's own layout SDL would take a faster path that rounds differently.
  const struct {
    const char* what;
    uint32_t r, g, b, a;
  } layouts[] = {
      {"text surface layout (0xRRGGBBAA)", 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
      {"loaded image layout (0xAABBGGRR)", 0xFF, 0xFF00, 0xFF0000, 0xFF000000},
      {"the screen's layout with alpha (0xAARRGGBB)", 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
  };
  surfacePtr reference = makeAlphaSurface(4096, 4096, 0xFF000000, 0xFF0000, 0xFF00, 0xFF);
  surfacePtr under = makeScreenLike(4096, 4096), sdls = makeScreenLike(4096, 4096);
  ASSERT_TRUE(reference && under && sdls);
  for (int a = 0; a < 256; ++a) {
    for (int s = 0; s < 256; ++s) {
      for (int d = 0; d < 256; ++d) {
        const int at = (a * 256 + s) * 256 + d;
        static_cast<uint32_t*>(reference->pixels)[at] = SDL_MapRGBA(reference->format, s, 255 - s, s / 3, a);
        static_cast<uint32_t*>(under->pixels)[at] = SDL_MapRGB(under->format, d, 255 - d, d);
      }
    }
  }
  SDL_BlitSurface(under.get(), nullptr, sdls.get(), nullptr);
  ASSERT_EQ(SDL_BlitSurface(reference.get(), nullptr, sdls.get(), nullptr), 0);
  const std::vector<uint32_t> expected = colours(sdls.get());
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.what);
    surfacePtr source = makeAlphaSurface(4096, 4096, layout.r, layout.g, layout.b, layout.a);
    surfacePtr ours = makeScreenLike(4096, 4096);
    ASSERT_TRUE(source && ours);
    // The same colours in this layout: SDL's copy between alpha surfaces keeps every channel.
    SDL_SetAlpha(reference.get(), 0, SDL_ALPHA_OPAQUE);
    SDL_BlitSurface(reference.get(), nullptr, source.get(), nullptr);
    SDL_SetAlpha(reference.get(), SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    SDL_BlitSurface(under.get(), nullptr, ours.get(), nullptr);
    ASSERT_EQ(blitSurface(source.get(), nullptr, ours.get(), nullptr), 0);
    EXPECT_TRUE(colours(ours.get()) == expected);
  }
}

TEST(surfaceBlit, clips_and_reports_the_rectangle_as_sdl_does) {
  struct clipCase {
    const char* what;
    bool wholeSource;
    SDL_Rect source;
    SDL_Rect destination;
    SDL_Rect clip;
  };
  const SDL_Rect all{0, 0, 40, 30};
  const std::vector<clipCase> cases = {
      {"inside", true, {}, {5, 4, 0, 0}, all},
      {"past the left and top edges", true, {}, {-7, -3, 0, 0}, all},
      {"past the right and bottom edges", true, {}, {30, 25, 0, 0}, all},
      {"wholly outside", true, {}, {50, 40, 0, 0}, all},
      {"a part of the source", false, {3, 2, 9, 7}, {10, 10, 0, 0}, all},
      {"a source rectangle reaching out of the source", false, {-4, -2, 30, 30}, {6, 5, 0, 0}, all},
      {"a clip rectangle on the destination", true, {}, {2, 3, 0, 0}, {8, 6, 10, 9}},
      {"an empty source rectangle", false, {2, 2, 0, 0}, {4, 4, 0, 0}, all},
  };
  for (const bool blended : {true, false})
  for (const clipCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (blended ? ", blended" : ", copied"));
    surfacePtr source = blended ? makeAlphaSurface(20, 16, 0xFF000000, 0xFF0000, 0xFF00, 0xFF) : makeOpaqueImage(20, 16);
    surfacePtr ours = makeScreenLike(40, 30), sdls = makeScreenLike(40, 30);
    fill(source.get(), 7);
    fill(ours.get(), 11);
    SDL_BlitSurface(ours.get(), nullptr, sdls.get(), nullptr);
    SDL_Rect clip = c.clip;
    SDL_SetClipRect(ours.get(), &clip);
    SDL_SetClipRect(sdls.get(), &clip);
    SDL_Rect sourceOurs = c.source, sourceSdl = c.source;
    SDL_Rect atOurs = c.destination, atSdl = c.destination;
    const int resultOurs = blitSurface(source.get(), c.wholeSource ? nullptr : &sourceOurs, ours.get(), &atOurs);
    const int resultSdl = SDL_BlitSurface(source.get(), c.wholeSource ? nullptr : &sourceSdl, sdls.get(), &atSdl);
    EXPECT_EQ(resultOurs, resultSdl);
    EXPECT_EQ(std::vector<int>({atOurs.x, atOurs.y, atOurs.w, atOurs.h}),
              std::vector<int>({atSdl.x, atSdl.y, atSdl.w, atSdl.h}));
    EXPECT_TRUE(colours(ours.get()) == colours(sdls.get()));
  }
}

TEST(surfaceBlit, passes_over_transparent_runs_of_any_length_and_place_as_sdl_leaves_them) {
  // Rows of 1 to 21 pixels (past two groups of eight, a group of four and single pixels), each
  // with its transparent pixels in every arrangement: a run of any length from any column, the
  // others opaque or half-transparent.
  constexpr int most = 21;
  surfacePtr reference = makeAlphaSurface(64, most * most * (most + 1), 0xFF000000, 0xFF0000, 0xFF00, 0xFF);
  ASSERT_TRUE(reference);
  fill(reference.get(), 5);
  int y = 0;
  for (int width = 1; width <= most; ++width) {
    for (int start = 0; start < most; ++start) {
      for (int length = 0; length <= most; ++length, ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(reference->pixels) + y * reference->pitch);
        for (int x = 0; x < 64; ++x) {
          const bool clear = x >= width || (x >= start && x < start + length);
          row[x] = clear ? row[x] & 0xFFFFFF00 : (row[x] | 0x80) & ~(x % 3 == 0 ? 0x7Fu : 0u);
        }
      }
    }
  }
  surfacePtr ours = makeScreenLike(64, reference->h), sdls = makeScreenLike(64, reference->h);
  fill(ours.get(), 9);
  SDL_BlitSurface(ours.get(), nullptr, sdls.get(), nullptr);
  ASSERT_EQ(SDL_BlitSurface(reference.get(), nullptr, sdls.get(), nullptr), 0);
  ASSERT_EQ(blitSurface(reference.get(), nullptr, ours.get(), nullptr), 0);
  EXPECT_TRUE(colours(ours.get()) == colours(sdls.get()));
}

TEST(surfaceBlit, copies_an_opaque_image_with_an_alpha_channel_to_the_very_bit_as_sdl_does) {
  // Widths that end on a group of four and widths that leave one to three pixels after the last.
  for (int width : {1, 2, 3, 4, 5, 7, 8, 9, 37, 44}) {
    surfacePtr source = makeOpaqueImage(width, 23), ours = makeScreenLike(50, 40), sdls = makeScreenLike(50, 40);
    ASSERT_TRUE(source && ours && sdls);
    fill(source.get(), 13);
    fill(ours.get(), 17);
    SDL_BlitSurface(ours.get(), nullptr, sdls.get(), nullptr);
    SDL_Rect atOurs{6, 9, 0, 0}, atSdl = atOurs;
    ASSERT_EQ(blitSurface(source.get(), nullptr, ours.get(), &atOurs), 0);
    ASSERT_EQ(SDL_BlitSurface(source.get(), nullptr, sdls.get(), &atSdl), 0);
    // Whole pixels, the unused byte included.
    const auto* a = static_cast<const uint32_t*>(ours->pixels);
    const auto* b = static_cast<const uint32_t*>(sdls->pixels);
    EXPECT_TRUE(std::vector<uint32_t>(a, a + 50 * 40) == std::vector<uint32_t>(b, b + 50 * 40)) << "width " << width;
  }
}

TEST(surfaceBlit, leaves_surfaces_without_per_pixel_alpha_to_sdl) {
  surfacePtr source = makeScreenLike(10, 10), ours = makeScreenLike(10, 10);
  fill(source.get(), 3);
  SDL_Rect at{2, 1, 0, 0};
  ASSERT_EQ(blitSurface(source.get(), nullptr, ours.get(), &at), 0);
  const auto* copied = static_cast<const uint32_t*>(ours->pixels);
  const auto* original = static_cast<const uint32_t*>(source->pixels);
  EXPECT_EQ(copied[1 * 10 + 2] & 0xFFFFFF, original[0] & 0xFFFFFF) << "a plain copy, as SDL_BlitSurface makes it";
  EXPECT_EQ(copied[0], 0u) << "the row above the rectangle stays as it was";
}

}  // namespace
