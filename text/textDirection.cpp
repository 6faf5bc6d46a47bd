// A paragraph's direction from the tables of strong characters, and the test for text that needs
// reordering.
#include "text/textDirection.h"

#include "text/cellTables.h"

namespace {

bool isIsolateStart(char32_t c) { return c >= 0x2066 && c <= 0x2068; }
constexpr char32_t popDirectionalIsolate = 0x2069;

}  // namespace

bool isBidiControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

textDirection firstStrongDirection(std::u32string_view text) {
  // Counts the isolates open at this point. A PDI with none open is ignored, so a stray PDI never
  // drives the count below zero and hides the strong characters after it.
  int isolates = 0;
  for (char32_t c : text) {
    if (isIsolateStart(c)) {
      ++isolates;
    } else if (c == popDirectionalIsolate) {
      if (isolates > 0) --isolates;
    } else if (isolates == 0) {
      if (c < 0x590) {
        // Below U+0590 only ASCII letters count as strong without a table lookup. OR-ing 0x20
        // folds upper case onto lower, e.g. 'A' (0x41) becomes 0x61 'a'. Other ASCII is skipped,
        // while non-ASCII below U+0590 still goes to the tables.
        if ((c | 0x20) >= U'a' && (c | 0x20) <= U'z') return textDirection::leftToRight;
        if (c < 0x80) continue;
      }
      if (inRanges(rightToLeftRanges, rightToLeftRangesCount, c)) return textDirection::rightToLeft;
      if (inRanges(leftToRightRanges, leftToRightRangesCount, c)) return textDirection::leftToRight;
    }
  }
  return textDirection::leftToRight;
}

bool mayReorder(std::u32string_view text) {
  for (char32_t c : text) {
    // Nothing below U+0590 is right-to-left or a bidi control, so those characters skip both
    // tests.
    if (c < 0x590) continue;
    if (isBidiControl(c) || inRanges(rightToLeftRanges, rightToLeftRangesCount, c)) return true;
  }
  return false;
}
