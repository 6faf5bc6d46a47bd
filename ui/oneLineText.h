// One line of text drawn straight onto the screen, for widgets without a surface of their own.
#pragma once

#include <cstdint>
#include <string>

#include "text/textLayout.h"

// Draws text (UTF-8; the characters past columns are left out) in colour at (x, y) through line,
// a one-row layout of at least columns, which it clears first. Nothing without a screen.
void drawOneLine(textLayout& line, const std::string& text, int x, int y, int columns, uint32_t colour);
