// Paging a bottom-up text area back and forward and holding the place while text arrives.
#include "ui/scrollBack.h"

#include <algorithm>
#include <limits>

namespace {
// The newest line's index: oldest 100 with 30 drawable lines gives 129.
int64_t newestLine(const scrollSpan& span) {
  return static_cast<int64_t>(span.oldest) + static_cast<int64_t>(span.drawable) - 1;
}
}  // namespace

// Bounds a bottom line to between oldest + rows - 1 and the newest line, or to the newest alone
// when fewer lines than rows exist: oldest 100, 30 drawable, rows 10 allows 109 to 129.
int64_t scrollBack::clampedBottom(const scrollSpan& span, int64_t line) const {
  const int64_t lowest = static_cast<int64_t>(span.oldest) + rows - 1;
  return std::clamp(line, std::min(lowest, newestLine(span)), newestLine(span));
}

void scrollBack::pageBack(const scrollSpan& span) {
  if (span.drawable <= static_cast<uint64_t>(rows)) return;
  const int64_t from = bottom ? clampedBottom(span, *bottom) : newestLine(span);
  const int64_t to = clampedBottom(span, from - page());
  // A step that lands on the newest line stores nothing, so the view keeps following the text that
  // arrives.
  if (to < newestLine(span)) bottom = to;
}

void scrollBack::pageForward(const scrollSpan& span) {
  if (!bottom) return;
  const int64_t to = clampedBottom(span, *bottom) + page();
  if (to >= newestLine(span)) {
    bottom.reset();
  } else {
    bottom = to;
  }
}

// Zero while the view follows the newest line or all lines fit.
int32_t scrollBack::newerLines(const scrollSpan& span) const {
  if (!bottom || span.drawable <= static_cast<uint64_t>(rows)) return 0;
  const int64_t below = newestLine(span) - clampedBottom(span, *bottom);
  return static_cast<int32_t>(std::min<int64_t>(below, std::numeric_limits<int32_t>::max()));
}
