// The picture of a character that no font has a glyph for: a box with its code point's last two
// hex digits, so that the sender's character can still be told apart and looked up.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/glyphCache.h"

// A glyph entry 11 x 9 pixels, in the two cells such a character takes.
std::unique_ptr<glyphEntry> missingGlyphBox(uint32_t code);
