// Where the reader of a bottom-up text area is: at the newest line (the default), or held at a
// line further back that new text does not move. Lines are counted by their number in the
// layout's history (lines dropped before it plus its index), so a held place survives both new
// lines below and old lines trimmed above.
#pragma once

#include <cstdint>
#include <optional>

// What the area shows from: the number of its oldest kept line and how many lines it can draw
// (the layout's lines without an empty line being filled at the end).
struct scrollSpan {
  uint64_t oldest = 0;
  uint64_t drawable = 0;
};

class scrollBack {
 public:
  // rows: the area's height in lines. A page keeps one line of the last one in view.
  explicit scrollBack(int32_t rows) : rows(rows < 1 ? 1 : rows) {}

  void pageBack(const scrollSpan& span);
  void pageForward(const scrollSpan& span);
  // Back at the newest line, as after switching to another text.
  void toNewest() { bottom.reset(); }

  // Lines below the bottom row, i.e. the area's scroll skip; 0 at the newest line.
  int32_t newerLines(const scrollSpan& span) const;
  bool atNewest(const scrollSpan& span) const { return newerLines(span) == 0; }

 private:
  int64_t page() const { return rows > 1 ? rows - 1 : 1; }
  // The bottom row's line, kept within the lines there are and so that the top row has a line.
  int64_t clampedBottom(const scrollSpan& span, int64_t line) const;

  int32_t rows;
  // The line drawn in the bottom row while held; none at the newest line.
  std::optional<int64_t> bottom;
};
