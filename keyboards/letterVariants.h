// The accented and other variants of a letter (or of a few symbols) that both keyboards reach
// from the plain character: each variant in turn, then the plain character again.
#pragma once

#include <cstddef>
#include <string_view>

namespace letterVariants {

// The variants of c in the order they are offered, c itself not included; empty when c has none.
// Capitals have the capitals of the small letters' variants, in the same order.
std::u32string_view of(char32_t c);
// The character steps variants on from plain (plain itself after the last, and so round again).
char32_t stepped(char32_t plain, size_t steps);
// The variant after c in its cycle (from a variant: the next one, or the plain character after the
// last); c itself when it has none.
char32_t next(char32_t c);
// The variant before c in its cycle (from the plain character: its last variant); c itself when it
// has none.
char32_t previous(char32_t c);

}  // namespace letterVariants
