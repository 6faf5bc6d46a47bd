// The order of the roster: nicks compared code point by code point, case-sensitive, shorter first.
#pragma once

#include "text/wideText.h"

// True when a sorts after b: the first differing code point decides (as unsigned numbers);
// when one nick is a prefix of the other, the longer one sorts after. That is the string's own
// comparison (char32_t is unsigned); inline, because the roster's index compares at every message.
inline bool nickSortsAfter(const wideText& a, const wideText& b) { return a.compare(b) > 0; }

