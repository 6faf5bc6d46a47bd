// The screenshot comparison the end-to-end tests rely on: exact, except for the blinking cursor
// of a text line input at a place where such a cursor can stand, and regions a test leaves out.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/screenshot.h"
#include "tests/support/sentenceName.h"
#include "tests/support/shotComparison.h"

namespace fs = std::filesystem;

namespace {

struct mark {
  const char* name;
  int cursorX, cursorY;  // where the cursor image goes; negative: none
  int dotX, dotY;        // one extra pixel in the cursor's colour; negative: none
  bool sameColour;       // false: the cursor's shape painted in a colour of its own
  bool accepted;
  screenRegion ignored;  // left out of the comparison; empty: nothing
};

const mark marks[] = {
    {"nothing differs", -1, -1, -1, -1, true, true, {}},
    {"the cursor in the chat input at the start of the line", 2 - 2, 234, -1, -1, true, true, {}},
    {"the cursor in the chat input after three characters", 2 + 18 - 2, 234, -1, -1, true, true, {}},
    {"the cursor in the password field after forty characters", 61 + 240 - 2, 223, -1, -1, true, true, {}},
    {"the cursor one pixel off its character cell", 2 + 18 - 1, 234, -1, -1, true, false, {}},
    {"the cursor shape in the middle of the conversation pane", 100, 100, -1, -1, true, false, {}},
    {"the cursor shape in another colour", 2 + 18 - 2, 234, -1, -1, false, false, {}},
    {"the cursor and one pixel elsewhere", 2 + 18 - 2, 234, 300, 50, true, false, {}},
    {"one pixel inside the cursor's box but off its stroke", -1, -1, 2 + 18 - 2, 234, true, false, {}},
    {"one pixel inside an ignored region", -1, -1, 300, 50, true, true, {295, 45, 10, 10}},
    {"one pixel just right of an ignored region", -1, -1, 300, 50, true, false, {290, 45, 10, 10}},
    {"one pixel just below an ignored region", -1, -1, 300, 50, true, false, {295, 40, 10, 10}},
    {"the cursor and one pixel inside an ignored region", 2 + 18 - 2, 234, 300, 50, true, true, {300, 50, 1, 1}},
};

void PrintTo(const mark& m, std::ostream* out) { *out << m.name; }

class shotComparison : public testing::TestWithParam<mark> {};

fs::path folder() {
  const fs::path path = fs::temp_directory_path() / ("wembo-shot-comparison-" + std::to_string(getpid()));
  fs::create_directories(path);
  return path;
}

// The shipped background as a 24-bit screenshot would hold it.
SDL_Surface* backgroundScreen() {
  SDL_Surface* image = IMG_Load((fs::path(WEMBO_PLUGIN_DIR) / "pics" / "bg.png").c_str());
  if (image == nullptr) return nullptr;
  SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_SetAlpha(image, 0, 255);
  SDL_BlitSurface(image, nullptr, screen, nullptr);
  SDL_FreeSurface(image);
  return screen;
}

TEST_P(shotComparison, accepts_only_the_blinking_cursor_where_a_text_input_draws_it_and_ignored_regions) {
  const mark& m = GetParam();
  SDL_Surface* screen = backgroundScreen();
  ASSERT_NE(screen, nullptr);
  const fs::path reference = folder() / "reference.png";
  ASSERT_TRUE(platform::writePng(screen, reference.string(), nullptr));

  SDL_Surface* cursor = IMG_Load((fs::path(WEMBO_PLUGIN_DIR) / "pics" / "blinker.png").c_str());
  ASSERT_NE(cursor, nullptr);
  if (!m.sameColour) {
    // Every opaque pixel of the cursor turned red, the shape kept.
    SDL_LockSurface(cursor);
    for (int y = 0; y < cursor->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(cursor->pixels) + y * cursor->pitch);
      for (int x = 0; x < cursor->w; ++x) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[x], cursor->format, &r, &g, &b, &a);
        row[x] = SDL_MapRGBA(cursor->format, 255, 0, 0, a);
      }
    }
    SDL_UnlockSurface(cursor);
  }
  if (m.cursorX >= 0) {
    SDL_Rect where{static_cast<Sint16>(m.cursorX), static_cast<Sint16>(m.cursorY), 0, 0};
    SDL_BlitSurface(cursor, nullptr, screen, &where);
  }
  SDL_FreeSurface(cursor);
  if (m.dotX >= 0) {
    SDL_Rect dot{static_cast<Sint16>(m.dotX), static_cast<Sint16>(m.dotY), 1, 1};
    SDL_FillRect(screen, &dot, SDL_MapRGB(screen->format, 46, 92, 158));  // the stroke of pics/blinker.png
  }
  const fs::path shot = folder() / "shot.png";
  ASSERT_TRUE(platform::writePng(screen, shot.string(), nullptr));
  SDL_FreeSurface(screen);

  std::vector<screenRegion> ignored;
  if (m.ignored.w > 0) ignored.push_back(m.ignored);
  const std::string verdict = screenDifference(shot, reference, ignored);
  if (m.accepted) {
    EXPECT_EQ(verdict, "");
  } else {
    EXPECT_NE(verdict.find("more than the blinking cursor"), std::string::npos) << verdict;
  }
  fs::remove_all(folder());
}

INSTANTIATE_TEST_SUITE_P(marks, shotComparison, testing::ValuesIn(marks),
                         [](const testing::TestParamInfo<mark>& info) { return sentenceName(info.param.name); });

}  // namespace
