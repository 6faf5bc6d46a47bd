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
// The cells the characters take together.
uint32_t textCells(std::u32string_view text);
// How many characters from the start of text fit in cells, never ending between a character and
// the marks that follow it (0 when not even the first fits).
size_t charactersFitting(std::u32string_view text, uint32_t cells);
// The index of the character after the one at index, past the marks that belong to it.
size_t nextCharacter(std::u32string_view text, size_t index);
// The index of the character before index, the start of its marks' group.
size_t previousCharacter(std::u32string_view text, size_t index);
