// The Unicode ranges of characters that take no cell or two cells of the character grid.
#pragma once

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
