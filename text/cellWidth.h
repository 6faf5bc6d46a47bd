// How many 6-pixel cells of the character grid a character takes: 0, 1 or 2.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/wideText.h"

// By Unicode alone: 0 for combining marks, joiners, variation selectors and other invisible
// format characters (they belong to the character before them), 2 for East Asian wide and
// fullwidth characters and emoji, 1 for the rest. Control characters take one cell.
int unicodeCells(char32_t c);
// unicodeCells, except that a one-cell character the drawing has no glyph for takes two cells:
// the box it is drawn as then has room for its code point's last two hex digits.
int characterCells(char32_t c);
// The drawing tells which characters it has no glyph for (null: every character has one).
// Asked on the thread that fills the layouts only, for characters outside ASCII.
void setMissingGlyphTest(bool (*hasNoGlyph)(char32_t));
// The end of the emoji sequence that starts at index, drawn as one picture: an emoji with its
// variation selectors, skin-tone modifier, tags and the emoji joined to it by zero-width joiners,
// a pair of regional indicators (a flag), or a keycap (startsKeycap). index + 1 for any other character.
size_t emojiSequenceEnd(std::u32string_view text, size_t index);
// Whether c begins an emoji sequence (an Extended_Pictographic character or a regional indicator).
bool startsEmoji(char32_t c);
// Whether text holds a keycap emoji at index: a digit, '#' or '*', U+FE0F and U+20E3, one
// picture of two cells (a digit with the keycap mark alone stays the digit and its mark).
bool startsKeycap(std::u32string_view text, size_t index);
// The cells the characters [index, end) take as one (end from emojiSequenceEnd): two for an emoji
// sequence of more than one character, unless it asks to be shown as text (U+FE0E); otherwise the
// cells of the character at index.
int sequenceCells(std::u32string_view text, size_t index, size_t end);
// The cells the characters take together (an emoji sequence counts once).
uint32_t textCells(std::u32string_view text);
// How many characters from the start of text fit in cells, never ending between a character and
// the marks that follow it or inside an emoji sequence (0 when not even the first fits).
size_t charactersFitting(std::u32string_view text, uint32_t cells);
// The index of the character after the one at index, past the rest of its emoji sequence and the
// marks that belong to it.
size_t nextCharacter(std::u32string_view text, size_t index);
// The index of the character before index: the start of its emoji sequence or marks' group.
size_t previousCharacter(std::u32string_view text, size_t index);
