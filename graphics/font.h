// The one font all text is drawn with: the FreeType library and the face.
#pragma once

#include <ft2build.h>

#include <cstdint>
#include FT_FREETYPE_H

// Loads "./font.ttf" (relative to the plug-in folder) at 10 x 10 pixels. Called once by initGraphics.
void initFont();
// Loads the font at path in place of the current one (glyph caches then start empty).
// A missing or unreadable file is reported once in the trace; then no glyphs are drawn.
bool loadFont(const char* path);
// How many times loadFont was called: a glyph cache keeps glyphs of one font only.
uint32_t fontGeneration();
// The face glyphs are rendered from, or null when no usable font was loaded.
FT_Face fontFace();
