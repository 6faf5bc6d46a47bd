// The FreeType library the font is opened with, made of the few modules our drawing uses.
#pragma once

#include <ft2build.h>

#include <cstddef>

#include FT_FREETYPE_H

// A new FreeType library with the TrueType and PCF font drivers, the SFNT tables and the
// anti-aliased renderer, the TrueType interpreter set to version 35; null when FreeType cannot start.
// Glyphs come out as FT_Init_FreeType's library renders them, without the code of the other
// font formats, compressors and hinters ever being loaded or started.
FT_Library openFontLibrary();
// The heap memory every library opened here holds now (faces, their tables, glyph slots).
size_t fontLibraryBytes();
