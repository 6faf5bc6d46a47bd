// The fonts text is drawn with: the FreeType library, the main face and the fallback fonts.
#pragma once

#include <ft2build.h>

#include <cstdint>
#include FT_FREETYPE_H

#include <string_view>

#include "graphics/emojiPictures.h"
#include "graphics/fallbackFonts.h"

// Loads "./font.ttf" (relative to the plug-in folder) at 10 x 10 pixels. Called once by initGraphics.
void initFont();
// Loads the font at path in place of the current one (glyph caches then start empty); the
// fallback fonts are looked for in the folder "fonts" beside it.
// A missing or unreadable file is reported once in the trace; then no glyphs are drawn.
bool loadFont(const char* path);
// How many times loadFont was called: a glyph cache keeps glyphs of one font only.
uint32_t fontGeneration();
// The face glyphs are rendered from, or null when no usable font was loaded.
FT_Face fontFace();
// The main face when it has a glyph for code, else the first fallback font that has one; face
// null when none has, or no usable font was loaded.
glyphSource findGlyph(char32_t code);
// The face of fallback font number which (fallbackFontFiles), opened if it was not; null when it
// cannot be read or no usable font was loaded.
FT_Face openFallbackFont(size_t which);
// How many fallback faces are open.
int openFallbackFaces();
// The emoji pictures, in the file "fonts/emoji.tiles" beside the font.
emojiPictures& emojiPictureFile();
