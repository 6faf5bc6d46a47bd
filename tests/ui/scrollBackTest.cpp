// The scroll-back place of a bottom-up text area: paging, holding the place while text arrives
// or old lines go, and the way back to the newest line.
#include "ui/scrollBack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The five steps a case can take: three calls on the reader and two changes to the text it reads.
enum class act { back, forward, newest, grow, trim };

struct move {
  act what;
  uint64_t lines = 0;  // for grow and trim: how many lines come or go
};

struct scrollCase {
  const char* what;
  uint64_t drawable;  // lines at the start, none dropped
  std::vector<move> moves;
  int32_t newerLines;  // the scroll skip after the moves
};

}  // namespace

TEST(scrollBack, pages_and_holds_the_place_as_the_table_says) {
  // 21 rows, so a page is 20 lines.
  const std::vector<scrollCase> cases = {
      {"a new reader is at the newest line", 100, {}, 0},
      {"one page back", 100, {{act::back}}, 20},
      {"two pages back", 100, {{act::back}, {act::back}}, 40},
      {"back stops where the oldest line is in the top row", 30, {{act::back}}, 9},
      {"back at the oldest page stays", 30, {{act::back}, {act::back}}, 9},
      {"no paging when everything fits", 21, {{act::back}}, 0},
      {"forward after back", 100, {{act::back}, {act::back}, {act::forward}}, 20},
      {"forward past the newest line ends at it", 100, {{act::back}, {act::forward}, {act::forward}}, 0},
      {"forward at the newest line does nothing", 100, {{act::forward}}, 0},
      {"new lines do not move a reader further back", 100, {{act::back}, {act::grow, 5}}, 25},
      {"new lines keep a reader at the newest line there", 100, {{act::grow, 5}}, 0},
      {"trimmed old lines do not move the reader", 100, {{act::back}, {act::trim, 30}}, 20},
      {"a reader whose lines were trimmed sees the oldest page", 100,
       {{act::back}, {act::back}, {act::back}, {act::back}, {act::trim, 40}}, 39},
      {"back to the newest line", 100, {{act::back}, {act::back}, {act::newest}}, 0},
      {"forward from the oldest page after growth", 30, {{act::back}, {act::grow, 100}, {act::forward}}, 89},
  };
  for (const scrollCase& c : cases) {
    scrollBack reader(21);
    // The span holds the index of the oldest kept line and how many lines can be drawn. The reader
    // takes the span on each call instead of keeping its own copy, so the grow and trim steps
    // below only touch the span.
    scrollSpan span{0, c.drawable};
    for (const move& m : c.moves) {
      switch (m.what) {
        case act::back:
          reader.pageBack(span);
          break;
        case act::forward:
          reader.pageForward(span);
          break;
        case act::newest:
          reader.toNewest();
          break;
        // Growth holds a reader in place. In "forward from the oldest page after growth", back
        // leaves 30 - 21 = 9 newer lines; 100 new lines make that 109, and a page forward leaves
        // 89.
        case act::grow:
          span.drawable += m.lines;
          break;
        // Lines go from the old end: oldest rises and the count falls by the same amount, so the
        // newest line's index stays put. In the fourth-page case the 80 newer lines asked for
        // shrink to 60 - 21 = 39, the most 60 lines allow.
        case act::trim:
          span.oldest += m.lines;
          span.drawable -= m.lines;
          break;
      }
    }
    // newerLines is how many lines lie below the bottom row. atNewest must agree with a skip of
    // zero in every case.
    EXPECT_EQ(reader.newerLines(span), c.newerLines) << c.what;
    EXPECT_EQ(reader.atNewest(span), c.newerLines == 0) << c.what;
  }
}

TEST(scrollBack, an_area_of_one_row_pages_by_one_line) {
  scrollBack reader(1);
  // With one row a page is one line. Three lines allow at most 3 - 1 = 2 newer lines, so the third
  // back stays at 2.
  scrollSpan span{7, 3};
  reader.pageBack(span);
  EXPECT_EQ(reader.newerLines(span), 1);
  reader.pageBack(span);
  reader.pageBack(span);
  EXPECT_EQ(reader.newerLines(span), 2) << "the oldest line in the only row";
}

TEST(scrollBack, an_empty_text_has_nothing_to_page) {
  scrollBack reader(21);
  // With no lines, both paging calls leave the skip at zero.
  scrollSpan span{0, 0};
  reader.pageBack(span);
  reader.pageForward(span);
  EXPECT_EQ(reader.newerLines(span), 0);
}
