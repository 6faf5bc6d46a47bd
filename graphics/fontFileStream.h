// The font file as FreeType reads it: through read calls instead of a mapping of the file.
#pragma once

#include <ft2build.h>

#include FT_FREETYPE_H

// Opens the face at path from a stream that reads the file with pread. FreeType copies out the
// few tables it keeps (the character map, the glyph locations, the hinting programs) and reads
// each glyph when it renders it, so the process holds kilobytes of the file; a mapping would keep
// resident the pages around every table and glyph touched, about 200 KiB of a 335 KiB font.
// A file replaced, removed or cut short while open costs the glyphs it can no longer read,
// never the process. Returns FreeType's error; on success the face owns the open file.
FT_Error openFontFace(FT_Library library, const char* path, FT_Face* face);
