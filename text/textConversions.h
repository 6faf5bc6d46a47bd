// Conversions between the gateway's byte strings and wideText, and two byte-string helpers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/wideText.h"

// Strict UTF-8: an overlong form, a surrogate, a value past U+10FFFF, a byte that begins no
// sequence and a sequence broken off (also by the end) each become U+FFFD, never another
// character. The C1 code points of the Windows quotation marks become those marks.
wideText fromUtf8(std::string_view bytes);
// The same appended to out (whose room is reused).
void appendUtf8(wideText& out, std::string_view bytes);
// Whether the bytes decode without a U+FFFD (and hold none).
bool isWellFormedUtf8(std::string_view bytes);
// The low 8 bits of each code point.
std::string toNarrow(const wideText& text);
// Each code point as UTF-8; one that is no character (a surrogate, past U+10FFFF) as U+FFFD.
// ASCII text comes out byte for byte.
std::string toUtf8(const wideText& text);
// The maximal stretches of bytes other than delimiter; no empty tokens.
std::vector<std::string> splitString(std::string_view text, char delimiter);
// -1, 0 or 1; toupper of signed bytes, then the shorter first.
int compareIgnoreCase(std::string_view a, std::string_view b);
