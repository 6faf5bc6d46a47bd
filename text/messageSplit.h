// Splits a typed line into messages that each fit the gateway's limit in UTF-8 bytes.
#pragma once

#include <cstddef>
#include <vector>

#include "text/wideText.h"

// The bytes a code point takes in UTF-8 (one that is no character goes out as U+FFFD: three).
size_t utf8Bytes(char32_t c);

// text cut into pieces of at most maxBytes UTF-8 bytes each, in order: at the last blank that
// lets a piece fit (the blanks at a cut belong to no piece), or, in a word longer than maxBytes,
// between two characters (never inside a UTF-8 sequence, never before a mark that sits on the
// character before it). A text that fits is one piece; blanks alone give none.
std::vector<wideText> splitMessage(const wideText& text, size_t maxBytes);
