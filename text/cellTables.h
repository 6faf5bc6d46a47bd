// The Unicode ranges of characters that take no cell or two cells of the character grid, and of the
// strongly left-to-right and right-to-left characters and of those that start an emoji sequence.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

struct cellRange {
  uint32_t first;
  uint32_t last;
};

// Sorted, not overlapping.
extern const cellRange zeroCellRanges[];
extern const size_t zeroCellRangesCount;
extern const cellRange twoCellRanges[];
extern const size_t twoCellRangesCount;
extern const cellRange leftToRightRanges[];
extern const size_t leftToRightRangesCount;
extern const cellRange rightToLeftRanges[];
extern const size_t rightToLeftRangesCount;
extern const cellRange pictographicRanges[];
extern const size_t pictographicRangesCount;

// Whether c lies in one of the count sorted ranges.
inline bool inRanges(const cellRange* ranges, size_t count, char32_t c) {
  const cellRange* end = ranges + count;
  const cellRange* found = std::upper_bound(ranges, end, static_cast<uint32_t>(c),
                                            [](uint32_t v, const cellRange& r) { return v < r.first; });
  return found != ranges && c <= (found - 1)->last;
}
