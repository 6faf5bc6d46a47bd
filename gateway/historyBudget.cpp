// Trimming layouts to the history budget.
#include "gateway/historyBudget.h"

#include <functional>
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
  const size_t target = limit - trimBatch(limit);
  // The layout whose oldest line is the oldest of all comes first; one with nothing left to
  // drop leaves the queue.
  using entry = std::pair<uint64_t, size_t>;
  std::priority_queue<entry, std::vector<entry>, std::greater<>> oldest;
  for (size_t i = 0; i < layouts.size(); ++i) {
    if (layouts[i]->lines.size() > 1) oldest.emplace(layouts[i]->lines.front().serial, i);
  }
  while (total > target && !oldest.empty()) {
    const size_t index = oldest.top().second;
    oldest.pop();
    textLayout& layout = *layouts[index];
    const size_t before = layout.storedBytes();
    layout.dropOldestLine();
    total -= before - layout.storedBytes();
    if (layout.lines.size() > 1) oldest.emplace(layout.lines.front().serial, index);
  }
  return total;
}

}  // namespace historyBudget
