// The font and every image the program loads are in the plug-in folder after the build, and the
// images have the shapes the drawing code relies on.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Lets unique_ptr free surfaces on every exit from a test, including a failed ASSERT.
struct surfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using surfacePtr = std::unique_ptr<SDL_Surface, surfaceFree>;

// Strips a leading "./" so both path forms resolve alike: "./pics/bg.png" and "pics/bg.png" both
// give the plug-in folder plus "/pics/bg.png".
std::string inPluginFolder(const std::string& path) {
  std::string p = path.rfind("./", 0) == 0 ? path.substr(2) : path;
  return std::string(WEMBO_PLUGIN_DIR) + "/" + p;
}

// Holds null when IMG_Load fails; unique_ptr does not call the deleter on null.
surfacePtr load(const std::string& path) {
  return surfacePtr(IMG_Load(inPluginFolder(path).c_str()));
}

struct rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Builds the pixel value from BytesPerPixel bytes, with the first byte lowest. SDL_GetRGBA then
// splits it by the surface's format, and gives alpha 255 for formats without alpha. The lock is
// held only while the bytes are read.
rgba pixelAt(SDL_Surface* s, int x, int y) {
  SDL_LockSurface(s);
  const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
  uint32_t pixel = 0;
  const int bpp = s->format->BytesPerPixel;
  for (int i = 0; i < bpp; ++i) pixel |= uint32_t(row[x * bpp + i]) << (8 * i);
  rgba out;
  SDL_GetRGBA(pixel, s->format, &out.r, &out.g, &out.b, &out.a);
  SDL_UnlockSurface(s);
  return out;
}

bool differs(const rgba& x, const rgba& y) {
  // Alpha is ignored, and each colour channel may be off by up to 40. So (10, 10, 10) against (50,
  // 10, 10) is alike, while (60, 10, 10) differs.
  return std::abs(x.r - y.r) > 40 || std::abs(x.g - y.g) > 40 || std::abs(x.b - y.b) > 40;
}

uint8_t alphaAt(SDL_Surface* s, int x, int y) { return pixelAt(s, x, y).a; }

// The paths exactly as the program opens them, relative to the plug-in folder.
const std::vector<std::string> loadedImages = {
    "./pics/bg.png", "./pics/current.png", "./pics/select_chat.png", "./pics/menu.png",
    "./pics/selected.png", "./pics/accc.png", "./pics/blinker.png", "pics/newmsg.png",
    "icons/toc.png", "icons/toc_bw.png", "icons/icq.png", "icons/icq_bw.png", "icons/jabber.png",
    "icons/jabber_bw.png", "icons/msn.png", "icons/msn_bw.png", "icons/yahoo.png",
    "icons/yahoo_bw.png", "./graphics/keys.png", "./graphics/keys_s.png", "./graphics/keys_c.png",
    "./graphics/keys_s_c.png", "./graphics/nums.png", "./graphics/nums_s.png",
    "./graphics/nums_c.png", "./graphics/nums_s_c.png", "./pics/keyboard.png",
    "./pics/letters.png", "./pics/numbers.png"};

}  // namespace

TEST(pluginFiles, every_image_the_program_opens_is_in_the_plugin_folder_and_loads) {
  // EXPECT rather than ASSERT, so one run names every missing image.
  for (const auto& path : loadedImages) {
    surfacePtr image = load(path);
    EXPECT_NE(image, nullptr) << path << ": " << IMG_GetError();
  }
}

TEST(pluginFiles, the_font_is_in_the_plugin_folder_and_is_a_truetype_file) {
  std::ifstream in(inPluginFolder("./font.ttf"), std::ios::binary);
  ASSERT_TRUE(in.good());
  // Zeroed, so a short or failed read leaves bytes that cannot match the tag.
  char tag[4] = {};
  in.read(tag, 4);
  // The TrueType sfnt version 1.0 tag that opens the file; an OpenType file starting with "OTTO"
  // fails here.
  EXPECT_EQ(std::string(tag, 4), std::string("\0\1\0\0", 4));
}

TEST(pluginFiles, full_screen_images_cover_the_screen_and_highlight_sheets_hold_nine_tiles) {
  struct expected {
    const char* path;
    int w, h;
  };
  // A 192 px sheet is 3 x 3 tiles of 64 px, which is the nine tiles the test name counts.
  const expected sizes[] = {
      {"./pics/bg.png", 480, 272},          {"./pics/keyboard.png", 480, 272},
      {"./graphics/keys_s.png", 192, 192},  {"./graphics/keys_s_c.png", 192, 192},
      {"./graphics/nums_s.png", 192, 192},  {"./graphics/nums_s_c.png", 192, 192},
  };
  for (const auto& e : sizes) {
    surfacePtr image = load(e.path);
    ASSERT_NE(image, nullptr) << e.path;
    EXPECT_EQ(image->w, e.w) << e.path;
    EXPECT_EQ(image->h, e.h) << e.path;
  }
}

TEST(pluginFiles, the_grid_keyboard_image_reaches_under_every_highlight_tile_and_stays_on_screen) {
  // Drawn at (228, 6); the tile of the last cell ends 2 * 43 + 64 px further.
  for (const char* path : {"./graphics/keys.png", "./graphics/keys_c.png", "./graphics/nums.png",
                           "./graphics/nums_c.png"}) {
    surfacePtr image = load(path);
    ASSERT_NE(image, nullptr) << path;
    // 150 px in each direction: drawn at (228, 6), it ends at 378 and 156, inside the 480 x 272
    // screen.
    EXPECT_EQ(image->w, 2 * 43 + 64) << path;
    EXPECT_EQ(image->h, 2 * 43 + 64) << path;
  }
}

TEST(pluginFiles, network_icons_keep_the_strip_the_next_icon_overlaps_transparent) {
  // The status panel draws each icon 8 px left of where the previous one ended, over it.
  for (const char* name : {"toc", "toc_bw", "icq", "icq_bw", "jabber", "jabber_bw", "msn", "msn_bw",
                           "yahoo", "yahoo_bw"}) {
    surfacePtr icon = load(std::string("icons/") + name + ".png");
    ASSERT_NE(icon, nullptr) << name;
    // At least 9 px wide, so the strip of the last 8 columns below lies fully inside the icon.
    ASSERT_GT(icon->w, 8) << name;
    // The first icon starts at 475 - w + 8 and must stay on the 480 x 272 screen.
    EXPECT_LE(238 + icon->h, 272) << name;
    int opaque = 0;
    for (int y = 0; y < icon->h; ++y) {
      // Any non-zero alpha counts. An image without an alpha channel reads 255 everywhere and
      // fails.
      for (int x = icon->w - 8; x < icon->w; ++x) opaque += alphaAt(icon.get(), x, y) != 0;
    }
    EXPECT_EQ(opaque, 0) << name;
  }
}

TEST(pluginFiles, bars_and_badges_fit_on_the_screen_where_they_are_drawn) {
  struct placed {
    const char* path;
    int x, y;
  };
  const placed at[] = {
      {"./pics/current.png", 378, 0},   {"./pics/select_chat.png", 378, 8 + 20 * 10},
      {"./pics/menu.png", 1, 146},       {"./pics/selected.png", 13, 168 + 5 * 12},
      {"./pics/accc.png", 2, 148},       {"pics/newmsg.png", 384, 216},
      {"./pics/letters.png", 430, 158}, {"./pics/numbers.png", 430, 158},
  };
  for (const auto& p : at) {
    surfacePtr image = load(p.path);
    ASSERT_NE(image, nullptr) << p.path;
    EXPECT_LE(p.x + image->w, 480) << p.path;
    EXPECT_LE(p.y + image->h, 272) << p.path;
  }
}

TEST(pluginFiles, the_grid_keyboards_highlighted_cell_hides_neither_the_legend_nor_its_neighbours) {
  // Cells 43 px apart, 40 px wide, the first centred at (31, 31); a highlight tile of the sheet
  // is drawn at the cell's column and row times 43, so that its centre is the cell's.
  constexpr int pitch = 43, tile = 64, firstCentre = 31, half = 20;
  const std::pair<const char*, const char*> modes[] = {{"./graphics/keys.png", "./graphics/keys_s.png"},
                                                       {"./graphics/keys_c.png", "./graphics/keys_s_c.png"},
                                                       {"./graphics/nums.png", "./graphics/nums_s.png"},
                                                       {"./graphics/nums_c.png", "./graphics/nums_s_c.png"}};
  // True within 20 px of the cell's centre on both axes, a 41 x 41 square. For row 1, column 2 the
  // centre is (31 + 86, 31 + 43) = (117, 74).
  const auto inCell = [&](int x, int y, int row, int column) {
    return std::abs(x - (firstCentre + column * pitch)) <= half && std::abs(y - (firstCentre + row * pitch)) <= half;
  };
  for (const auto& [fullPath, sheetPath] : modes) {
    surfacePtr full = load(fullPath);
    surfacePtr sheet = load(sheetPath);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(sheet, nullptr);
    // The keyboard's own background, between its edge and the first column.
    const rgba background = pixelAt(full.get(), 6, firstCentre + pitch);
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        int covered = 0, hidden = 0;
        for (int y = 0; y < tile; ++y) {
          for (int x = 0; x < tile; ++x) {
            // Transparent tile pixels cannot hide anything.
            if (pixelAt(sheet.get(), column * tile + x, row * tile + y).a == 0) continue;
            ++covered;
            // Tile (column, row) is read from the sheet at multiples of 64, but it lands on the
            // keyboard at multiples of 43.
            const int fx = column * pitch + x, fy = row * pitch + y;
            // With a 150 px keyboard the farthest tile pixel is 2 * 43 + 63 = 149, so this only
            // counts when the keyboard image is too small.
            if (fx >= full->w || fy >= full->h) {
              ++hidden;
              continue;
            }
            bool other = false, anyCell = false;
            // Each of the nine cells is checked, because neighbouring tiles overlap one another.
            for (int r = 0; r < 3; ++r) {
              for (int c = 0; c < 3; ++c) {
                if (!inCell(fx, fy, r, c)) continue;
                anyCell = true;
                other = other || r != row || c != column;
              }
            }
            // Another cell, or the legend's ink outside the cells.
            if (other || (!anyCell && differs(pixelAt(full.get(), fx, fy), background))) ++hidden;
          }
        }
        // The tile must cover more than a 40 px cell's area; a nearly empty tile fails.
        EXPECT_GT(covered, 40 * 40) << sheetPath << " row " << row << " column " << column;
        EXPECT_EQ(hidden, 0) << sheetPath << " row " << row << " column " << column;
      }
    }
  }
}
