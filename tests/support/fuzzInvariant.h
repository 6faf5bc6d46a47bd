// The fuzzers' check: a broken invariant aborts, which libFuzzer reports as a finding.
#pragma once

#include <cstdlib>

inline void check(bool holds) {
  if (!holds) std::abort();
}
