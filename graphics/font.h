// The one font all text is drawn with: the FreeType library, the font file's bytes and the face.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

// Loads "./font.ttf" (relative to the plug-in folder) at 10 x 10 pixels. Called once by initGraphics.
void initFont();
// Loads the font at path in place of the current one and empties the glyph cache.
// A missing or unreadable file is reported once in the trace; then no glyphs are drawn.
bool loadFont(const char* path);
// The face glyphs are rendered from, or null when no usable font was loaded.
FT_Face fontFace();
