// The order of the roster.
#include "gateway/rosterOrder.h"

#include <algorithm>

bool nickSortsAfter(const wideText& a, const wideText& b) {
  size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    uint32_t ca = static_cast<uint32_t>(a[i]);
    uint32_t cb = static_cast<uint32_t>(b[i]);
    if (ca != cb) return ca > cb;
  }
  // With all common code points equal, the longer nick sorts after, so "abc" follows "ab"; equal
  // nicks give false.
  return a.size() > b.size();
}
