// Trimming layouts to the history budget.
#include "gateway/historyBudget.h"

#include <queue>
#include <utility>

namespace historyBudget {

void trimLayout(textLayout& layout, size_t limit) {
  while (layout.storedBytes() > limit && layout.dropOldestLine()) {
  }
}

size_t trimTogether(const std::vector<textLayout*>& layouts, size_t limit) {
  size_t total = 0;
  for (const textLayout* layout : layouts) total += layout->storedBytes();
  if (total <= limit) return total;
  const size_t target = limit - limit / 8;
  // The largest layout first; one that cannot shrink further leaves the queue.
  std::priority_queue<std::pair<size_t, size_t>> largest;
  for (size_t i = 0; i < layouts.size(); ++i) largest.emplace(layouts[i]->storedBytes(), i);
  while (total > target && !largest.empty()) {
    const size_t index = largest.top().second;
    largest.pop();
    textLayout& layout = *layouts[index];
    // Down to the size of the next largest, so that the biggest shrink first and then in turn.
    const size_t next = largest.empty() ? 0 : largest.top().first;
    bool canShrink = true;
    while (total > target && layout.storedBytes() >= next) {
      const size_t before = layout.storedBytes();
      if (!layout.dropOldestLine()) {
        canShrink = false;
        break;
      }
      total -= before - layout.storedBytes();
    }
    if (canShrink) largest.emplace(layout.storedBytes(), index);
  }
  return total;
}

}  // namespace historyBudget
