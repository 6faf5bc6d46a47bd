// The render list: the early stop of the redraw question, drawing in order, duplicates, missing
// images, and refreshes clipped to what changed.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphics/drawable.h"
#include "graphics/renderList.h"
#include "platform/trace.h"
#include "tests/support/screenKit.h"
#include "tests/support/traceCapture.h"

namespace {

// Records the questions and draws it receives into a shared log.
class probe : public drawable {
 public:
  // Each probe answers needsRedraw with its fixed wants and appends to the log it was given, so
  // one vector shows how questions and draws interleave across probes.
  probe(std::string name, std::vector<std::string>* log, bool wants) : name(std::move(name)), log(log), wants(wants) {}
  bool needsRedraw() override {
    log->push_back("ask " + name);
    return wants;
  }
  void draw() override {
    log->push_back("draw " + name);
    // Only when traces is set, so a test can see whether refreshScreen lets trace lines through
    // while it draws.
    if (traces) platform::traceLine("drawn " + name);
  }
  bool onlyBlinks() override { return blinks; }

  std::string name;
  std::vector<std::string>* log;
  bool wants;
  bool blinks = false;  // its wanted redraw is only a blink
  bool traces = false;  // its draw writes a trace line
};

class renderListTest : public testing::Test {
 protected:
  // The render list is global and holds raw pointers to probes on the test's stack; clearing it on
  // both sides keeps one test's entries out of the next.
  void SetUp() override { renderList.clear(); }
  void TearDown() override { renderList.clear(); }
};

// a and b say no and c says yes, so asking ends at c and d and e are never asked; then all five
// are drawn in list order, the ones that said no included, with <GUI> and </GUI> around the
// drawing in the trace.
TEST_F(renderListTest, stops_asking_at_the_first_entry_that_needs_a_redraw_and_then_draws_all_in_order) {
  std::vector<std::string> log;
  probe a("a", &log, false), b("b", &log, false), c("c", &log, true), d("d", &log, true), e("e", &log, false);
  for (probe* p : {&a, &b, &c, &d, &e}) addToRenderList(p);
  traceCapture trace;
  EXPECT_TRUE(refreshScreen());
  const std::vector<std::string> expected = {"ask a",  "ask b",  "ask c",  "draw a",
                                             "draw b", "draw c", "draw d", "draw e"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"<GUI>", "</GUI>"}));
}

TEST_F(renderListTest, a_redraw_wanted_only_for_a_blink_draws_everything_without_a_trace_unless_something_changed) {
  struct row {
    const char* what;
    bool laterWants;
    std::vector<std::string> asked;
    std::vector<std::string> traced;
  };
  // In both rows all three are asked: a redraw wanted only for a blink does not end the questions,
  // which go on past b to see whether anything really changed. With only the blink every entry is
  // still drawn, but the trace stays empty, the <GUI> tags and the probes' own lines alike.
  const row rows[] = {
      {"only the blink", false, {"ask a", "ask b", "ask c"}, {}},
      {"the blink and a change after it", true, {"ask a", "ask b", "ask c"},
       {"<GUI>", "drawn a", "drawn b", "drawn c", "</GUI>"}},
  };
  for (const row& r : rows) {
    renderList.clear();
    std::vector<std::string> log;
    probe a("a", &log, false), b("b", &log, true), c("c", &log, r.laterWants);
    b.blinks = true;
    for (probe* p : {&a, &b, &c}) {
      p->traces = true;
      addToRenderList(p);
    }
    traceCapture trace;
    EXPECT_TRUE(refreshScreen()) << r.what;
    // The first three log entries are the questions, the rest the draws.
    const std::vector<std::string> asked(log.begin(), log.begin() + 3);
    EXPECT_EQ(asked, r.asked) << r.what;
    EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.end()), (std::vector<std::string>{"draw a", "draw b", "draw c"}))
        << r.what;
    EXPECT_EQ(trace.lines(), r.traced) << r.what;
    // A line written after the refresh must reach the capture, so muting during a blink-only
    // refresh is undone.
    platform::traceLine("after");
    EXPECT_EQ(trace.lines().back(), "after") << r.what << ": the trace is back once the refresh is over";
  }
}

// Every entry is asked and all say no, so refreshScreen returns false, nothing is drawn and not
// even the <GUI> tags are traced.
TEST_F(renderListTest, a_list_where_nothing_needs_a_redraw_draws_nothing_and_traces_nothing) {
  std::vector<std::string> log;
  probe a("a", &log, false), b("b", &log, false);
  addToRenderList(&a);
  addToRenderList(&b);
  traceCapture trace;
  EXPECT_FALSE(refreshScreen());
  EXPECT_EQ(log, (std::vector<std::string>{"ask a", "ask b"}));
  EXPECT_TRUE(trace.lines().empty());
}

// From [a, b, a] removal takes the first a and leaves [b, a]; removing an entry not in the list
// changes nothing.
TEST_F(renderListTest, removing_an_entry_that_is_listed_twice_removes_only_its_first_occurrence) {
  std::vector<std::string> log;
  probe a("a", &log, false), b("b", &log, false);
  addToRenderList(&a);
  addToRenderList(&b);
  addToRenderList(&a);
  removeFromRenderList(&a);
  EXPECT_EQ(renderList, (std::vector<drawable*>{&b, &a}));
  probe absent("x", &log, false);
  removeFromRenderList(&absent);
  EXPECT_EQ(renderList, (std::vector<drawable*>{&b, &a}));
}

// A drawable built from a file takes the whole 20 by 10 picture as its source, placed at (0, 0);
// after setPosition(100, 50) it covers x 100 to 119 and y 50 to 59, and the pixels just beside it
// stay black from clearTestScreen.
TEST_F(renderListTest, an_image_drawable_covers_its_whole_picture_at_the_screen_origin_until_moved) {
  ASSERT_TRUE(startTestScreen());
  clearTestScreen();
  drawable image(writeSolidPng("red-20x10.png", 20, 10, 0xFF0000).c_str());
  ASSERT_NE(image.surface, nullptr);
  EXPECT_EQ(image.source.w, 20);
  EXPECT_EQ(image.source.h, 10);
  EXPECT_EQ(image.destination.x, 0);
  EXPECT_EQ(image.destination.y, 0);
  image.setPosition(100, 50);
  image.draw();
  EXPECT_EQ(pixelRgb(100, 50), 0xFF0000u);
  EXPECT_EQ(pixelRgb(119, 59), 0xFF0000u);
  EXPECT_EQ(pixelRgb(120, 59), 0x000000u);
  EXPECT_EQ(pixelRgb(99, 50), 0x000000u);
}

// The shipped background (an alpha channel, every pixel opaque) drawn over a white screen, the
// way it erases a keyboard that was drawn in the frame before.
TEST_F(renderListTest, an_opaque_image_with_an_alpha_channel_replaces_what_was_on_the_screen_exactly) {
  ASSERT_TRUE(startTestScreen());
  const std::string path = std::string(WEMBO_PLUGIN_DIR) + "/pics/bg.png";
  drawable background(path.c_str());
  ASSERT_NE(background.surface, nullptr);
  ASSERT_NE(background.surface->format->Amask, 0u) << "the test needs an image with an alpha channel";
  // The reference holds the file's colours alone: blending is switched off on the loaded copy, so
  // the blit into this surface without an alpha mask copies each pixel's colour as stored.
  SDL_Surface* original = SDL_CreateRGBSurface(SDL_SWSURFACE, background.surface->w, background.surface->h, 32,
                                               0xFF0000, 0xFF00, 0xFF, 0);
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_SetAlpha(loaded, 0, SDL_ALPHA_OPAQUE);
  SDL_BlitSurface(loaded, nullptr, original, nullptr);
  SDL_FreeSurface(loaded);

  // White first, so any pixel the background blended instead of replacing shows as a difference.
  SDL_FillRect(screenSurface, nullptr, SDL_MapRGB(screenSurface->format, 255, 255, 255));
  background.draw();
  long differing = 0;
  for (int y = 0; y < original->h; ++y) {
    for (int x = 0; x < original->w; ++x) differing += pixelRgb(x, y) != pixelRgb(x, y, original) ? 1 : 0;
  }
  SDL_FreeSurface(original);
  EXPECT_EQ(differing, 0) << "pixels where the white screen shows through the background";
}

TEST_F(renderListTest, an_image_with_transparent_pixels_still_lets_the_screen_show_through_them) {
  ASSERT_TRUE(startTestScreen());
  SDL_FillRect(screenSurface, nullptr, SDL_MapRGB(screenSurface->format, 255, 255, 255));
  drawable cursor((std::string(WEMBO_PLUGIN_DIR) + "/pics/blinker.png").c_str());
  ASSERT_NE(cursor.surface, nullptr);
  cursor.setPosition(10, 10);
  cursor.draw();
  EXPECT_EQ(pixelRgb(10, 10), 0xFFFFFFu) << "the cursor image's corner is transparent";
  EXPECT_NE(pixelRgb(12, 11), 0xFFFFFFu) << "its stroke is drawn";
}

// A drawable from a missing file traces one line and keeps a null surface; listed before a green
// square and a probe, it draws nothing while both still draw. dirty is what makes the refresh
// happen, and the log ending with its draw shows the whole list was walked.
TEST_F(renderListTest, a_missing_image_is_reported_draws_nothing_and_does_not_stop_the_others) {
  ASSERT_TRUE(startTestScreen());
  clearTestScreen();
  traceCapture trace;
  drawable missing("no-such-image.png");
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"Unable to load image!"}));
  EXPECT_EQ(missing.surface, nullptr);

  drawable green(writeSolidPng("green-4x4.png", 4, 4, 0x00FF00).c_str());
  green.setPosition(10, 10);
  std::vector<std::string> log;
  probe dirty("dirty", &log, true);
  addToRenderList(&missing);
  addToRenderList(&green);
  addToRenderList(&dirty);
  EXPECT_TRUE(refreshScreen());
  EXPECT_EQ(pixelRgb(10, 10), 0x00FF00u);
  EXPECT_EQ(pixelRgb(0, 0), 0x000000u);
  EXPECT_EQ(log.back(), "draw dirty");
}

// The whole screen in one colour, changed between refreshes, so that the pixels it repaints show
// where a refresh drew. It never asks for a redraw itself.
class wash : public drawable {
 public:
  void draw() override {
    // No rectangle: SDL fills the clip rectangle, as a blit would be clipped to it.
    if (screenSurface == nullptr) return;
    // rgb holds 0xRRGGBB; the shifts split it into the three channels SDL_MapRGB takes.
    SDL_FillRect(screenSurface, nullptr, SDL_MapRGB(screenSurface->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
  }
  uint32_t rgb = 0;
};

// Asks for a redraw and says where it changed (or, with placed false, leaves that to drawable).
class changeAt : public drawable {
 public:
  changeAt(SDL_Rect area, bool placed) : area(area), placed(placed) {}
  bool needsRedraw() override { return true; }
  // With placed false the base class's answer is used, which the whole-screen case below expects
  // to make the refresh cover the whole screen.
  SDL_Rect changedArea() override { return placed ? area : drawable::changedArea(); }
  void draw() override {}
  SDL_Rect area;
  bool placed;
};

// The smallest rectangle holding every pixel of colour rgb, and how many there are.
struct colourSpread {
  SDL_Rect box{0, 0, 0, 0};
  long count = 0;
};
colourSpread spreadOf(uint32_t rgb) {
  // left and top start at the screen's size and right and bottom at 0, so the first match sets all
  // four; right and bottom are one past the last match, so pixels in x 40 to 59 give left 40,
  // right 60, width 20.
  int left = screenRect.w, top = screenRect.h, right = 0, bottom = 0;
  colourSpread spread;
  for (int y = 0; y < screenRect.h; ++y) {
    for (int x = 0; x < screenRect.w; ++x) {
      if (pixelRgb(x, y) != rgb) continue;
      ++spread.count;
      left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
    }
  }
  // With no match the box stays all zero.
  if (spread.count > 0) {
    spread.box = {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
                  static_cast<Uint16>(bottom - top)};
  }
  return spread;
}

TEST_F(renderListTest, a_refresh_draws_only_where_the_entries_changed_unless_the_whole_screen_is_due) {
  ASSERT_TRUE(startTestScreen());
  struct areaCase {
    const char* what;
    std::vector<SDL_Rect> placed;  // entries that say where they changed
    bool unplaced;                 // and one that does not
    bool wholeScreenAsked;
    SDL_Rect drawn;
  };
  const SDL_Rect whole = screenRect;
  // Two rectangles join into x 40 to 106 and y 5 to 40, hence {40, 5, 66, 35}; the one at (470,
  // 260) keeps 10 by 12, its part before the screen's right and bottom edges.
  const std::vector<areaCase> cases = {
      {"one entry's rectangle", {{40, 30, 20, 10}}, false, false, {40, 30, 20, 10}},
      {"two entries: the rectangle holding both", {{40, 30, 20, 10}, {100, 5, 6, 13}}, false, false, {40, 5, 66, 35}},
      {"a rectangle reaching past the screen's corner: its part on the screen", {{470, 260, 30, 30}}, false, false,
       {470, 260, 10, 12}},
      {"an entry that does not say where it changed: the whole screen", {{40, 30, 20, 10}}, true, false, whole},
      {"after redrawWholeScreen: the whole screen", {{40, 30, 20, 10}}, false, true, whole},
  };
  for (const areaCase& c : cases) {
    SCOPED_TRACE(c.what);
    renderList.clear();
    // Added first, the wash is drawn before the entries, whose own draws paint nothing, so every
    // repainted pixel comes from it.
    wash background;
    background.rgb = 0x102030;
    addToRenderList(&background);
    traceCapture trace;
    std::vector<std::unique_ptr<changeAt>> entries;
    for (const SDL_Rect& r : c.placed) entries.push_back(std::make_unique<changeAt>(r, true));
    if (c.unplaced) entries.push_back(std::make_unique<changeAt>(SDL_Rect{0, 0, 0, 0}, false));
    for (auto& e : entries) addToRenderList(e.get());
    ASSERT_TRUE(refreshScreen());  // the list changed: the whole screen
    // Every pixel took 0x102030, so the next refresh starts from a known screen.
    ASSERT_EQ(spreadOf(0x102030).count, long{whole.w} * whole.h);
    background.rgb = 0xA0B0C0;
    if (c.wholeScreenAsked) redrawWholeScreen();
    ASSERT_TRUE(refreshScreen());  // the entries still want a redraw
    // Only pixels inside the refresh's clip take the new colour, so their count and box give the
    // area drawn.
    const colourSpread repainted = spreadOf(0xA0B0C0);
    EXPECT_EQ(repainted.count, long{c.drawn.w} * c.drawn.h);
    EXPECT_EQ(std::vector<int>({repainted.box.x, repainted.box.y, repainted.box.w, repainted.box.h}),
              std::vector<int>({c.drawn.x, c.drawn.y, c.drawn.w, c.drawn.h}));
    // Cleared before this iteration's wash and entries are destroyed, so the list never points at
    // them afterwards.
    renderList.clear();
  }
}

}  // namespace
