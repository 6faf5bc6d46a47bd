// The conversation area's drawing that moves its pixels up for added lines: after every step of a
// conversation, the surface holds exactly what clearing it and drawing the whole layout give.
#include "graphics/bottomUpDrawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/font.h"
#include "graphics/textDrawing.h"
#include "graphics/textSurface.h"
#include "tests/graphics/textSurfaces.h"

namespace {

struct conversation {
  textLayout first{62, 64};
  textLayout second{62, 64};
  textLayout* shown = &first;
  int skip = 0;
};

struct drawingStep {
  const char* what;
  std::function<void(conversation&)> act;
  bool movesPixels;  // whether the step can be drawn by moving pixels up
};

std::function<void(conversation&)> say(std::u32string text) {
  return [text](conversation& c) { c.shown->addText(text, 0x163C9DFF); };
}

// Lines with glyphs that reach into the rows above and below their own: accents on capitals,
// descenders, CJK, a character the font may not have.
// The mark of the newest line that starts with a time and a mark ("12:34…") becomes mark.
void markLastTimedLine(conversation& c, char32_t mark) {
  for (auto line = c.shown->lines.rbegin(); line != c.shown->lines.rend(); ++line) {
    if (!line->runs.empty() && line->runs.front().text.rfind(U"12:34", 0) == 0) {
      ASSERT_TRUE(c.shown->setMark(line->serial, mark));
      return;
    }
  }
  FAIL() << "no timed line";
}

std::u32string tallLines(int count) {
  const std::u32string kinds[] = {U"Égypte gym ÿ Å ÇÑ\n", U"你好 привет καλημέρα jqy\n", U"👍 |[]{} Ö_g\n"};
  std::u32string out;
  for (int i = 0; i < count; ++i) out += kinds[i % 3];
  return out;
}

class bottomUpDrawingTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(loadFont(productFont())); }
};

TEST_F(bottomUpDrawingTest, after_every_step_the_surface_is_what_a_whole_drawing_gives) {
  const std::vector<drawingStep> steps = {
      {"one line on an empty surface", say(U"hello\n"), false},
      {"a line with accents and descenders", say(tallLines(1)), true},
      {"three lines at once", say(tallLines(3)), true},
      {"a message that wraps over several rows",
       say(U"c012: " + std::u32string(40, U'w') + U" Éé " + std::u32string(70, U'g') + U" end of it\n"), true},
      {"more than a screenful at once", say(tallLines(25)), false},
      {"one more line after a full screen", say(U"Ålright\n"), true},
      {"text without a line end (the line being filled)", say(U"typing Ég"), true},
      {"the line being filled is ended", say(U" yes\n"), false},
      {"a line after it", say(tallLines(2)), true},
      {"scrolled back two lines", [](conversation& c) { c.skip = 2; }, false},
      {"a line while scrolled back", say(tallLines(1)), false},
      {"back to the newest", [](conversation& c) { c.skip = 0; }, false},
      {"lines again", say(tallLines(2)), true},
      {"the layout cleared and written again", [](conversation& c) {
         c.shown->clear();
         c.shown->addText(tallLines(4), 0x000000FF);
       }, false},
      {"another layout shown", [](conversation& c) {
         c.shown = &c.second;
         c.second.addText(tallLines(5), 0xA21818FF);
       }, false},
      {"lines on it, the oldest ones dropped (fewer lines than rows)", [](conversation& c) {
         c.second.dropOldestLine();
         c.second.dropOldestLine();
         c.second.addText(tallLines(1), 0x000000FF);
       }, true},
      {"every line but the newest dropped, one added", [](conversation& c) {
         while (c.second.lines.size() > 2) c.second.dropOldestLine();
         c.second.addText(U"Ég\n", 0x000000FF);
       }, true},
      {"the first layout again", [](conversation& c) { c.shown = &c.first; }, false},
      {"lines beyond the layout's limit (the oldest go by themselves)", say(tallLines(20)), true},
      {"one line per step", say(U"a\n"), true},
      {"an empty line", say(U"\n"), true},
      {"a line after the empty one", say(U"Éb\n"), true},
      {"a line with a time and a mark", say(U"12:34\u2026 me: sent later\n"), true},
      {"its mark changed, nothing added", [](conversation& c) { markLastTimedLine(c, U'\u203A'); }, false},
      // A line sent when its contact came back: the mark changes in the frame of the line that
      // says so.
      {"its mark changed and a line added", [](conversation& c) {
         markLastTimedLine(c, U'\u00BB');
         c.shown->addText(U"bob came online\n", 0x767676FF);
       }, false},
      {"a line after that", say(U"Éb\n"), true},
  };
  surfacePtr ours = makeTextSurface(62 * 6, 21 * 10 + 3), whole = makeTextSurface(62 * 6, 21 * 10 + 3);
  ASSERT_TRUE(ours && whole);
  conversation c;
  bottomUpDrawing drawing;
  int moved = 0;
  for (const drawingStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(c);
    drawing.draw(*c.shown, ours.get(), c.skip);
    clearTextSurface(whole.get());
    drawTextLayout(*c.shown, whole.get(), false, c.skip);
    EXPECT_TRUE(pixelsOf(ours.get()) == pixelsOf(whole.get()));
    EXPECT_EQ(drawing.lastWasPartial(), step.movesPixels);
    moved += drawing.lastWasPartial() ? 1 : 0;
  }
  EXPECT_GT(moved, 10) << "most steps are drawn by moving the pixels";
}

TEST_F(bottomUpDrawingTest, a_surface_changed_by_someone_else_or_of_another_size_is_drawn_whole) {
  struct surfaceCase {
    const char* what;
    int height;
  };
  const std::vector<surfaceCase> cases = {{"the conversation area", 213}, {"three rows", 33}, {"one row", 13}};
  for (const surfaceCase& s : cases) {
    SCOPED_TRACE(s.what);
    surfacePtr ours = makeTextSurface(120, s.height), whole = makeTextSurface(120, s.height);
    textLayout layout(20, 64);
    bottomUpDrawing drawing;
    layout.addText(tallLines(2), 0x000000FF);
    drawing.draw(layout, ours.get(), 0);
    // Someone draws over the surface and says so: the next drawing starts from a cleared one.
    clearTextSurface(ours.get());
    static_cast<uint32_t*>(ours->pixels)[5] = 0x12345678;
    drawing.forget();
    layout.addText(tallLines(1), 0x000000FF);
    drawing.draw(layout, ours.get(), 0);
    EXPECT_FALSE(drawing.lastWasPartial());
    for (int more = 1; more <= 4; ++more) {
      layout.addText(tallLines(more), 0x000000FF);
      drawing.draw(layout, ours.get(), 0);
      clearTextSurface(whole.get());
      drawTextLayout(layout, whole.get(), false, 0);
      EXPECT_TRUE(pixelsOf(ours.get()) == pixelsOf(whole.get())) << more << " lines added";
    }
  }
}

}  // namespace
