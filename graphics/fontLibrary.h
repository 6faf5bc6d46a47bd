// The FreeType library the font is opened with, made of the few modules our drawing uses.
#pragma once

#include <ft2build.h>

#include FT_FREETYPE_H

// A new FreeType library with the TrueType font driver, the SFNT tables and the anti-aliased
// renderer, the TrueType interpreter set to version 35; null when FreeType cannot start.
// Glyphs come out as FT_Init_FreeType's library renders them, without the code of the other
// font formats, compressors and hinters ever being loaded or started.
FT_Library openFontLibrary();
