// The direction a paragraph is written in, read from its first strong character.
#pragma once

#include <cstdint>
#include <string_view>

enum class textDirection : uint8_t { leftToRight, rightToLeft };

// The direction of the first strongly directed character, not counting what lies inside an isolate
// (LRI, RLI, FSI up to its PDI); left to right when there is none.
textDirection firstStrongDirection(std::u32string_view text);
// Whether the text holds anything that may be shown in another order than it is stored: a
// right-to-left character or a bidi control. Text without any is shown as it is.
bool mayReorder(std::u32string_view text);
// Whether c is a bidi control (embeddings, overrides, isolates, marks).
bool isBidiControl(char32_t c);
