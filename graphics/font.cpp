// The module-wide font state: FreeType library and the face.
#include "graphics/font.h"

#include "graphics/fontLibrary.h"
#include "platform/trace.h"

namespace {

FT_Library library = nullptr;
FT_Face face = nullptr;
uint32_t generation = 0;

void dropFace() {
  if (face) FT_Done_Face(face);
  face = nullptr;
}

// Windows platform, Unicode BMP encoding; without one the face's default map stays.
void selectUnicodeCharmap(FT_Face f) {
  for (FT_Int i = 0; i < f->num_charmaps; ++i) {
    if (f->charmaps[i]->platform_id == 3 && f->charmaps[i]->encoding_id == 1) {
      FT_Set_Charmap(f, f->charmaps[i]);
      return;
    }
  }
}

}  // namespace

bool loadFont(const char* path) {
  ++generation;
  dropFace();
  if (!library) library = openFontLibrary();
  if (!library) {
    platform::traceFormat("Unable to start FreeType for %s", path);
    return false;
  }
  // FreeType maps the file rather than reading it: only the pages of the glyphs drawn are
  // resident, and they are the system's file cache, not the program's heap.
  FT_Face loaded = nullptr;
  if (FT_New_Face(library, path, 0, &loaded) != 0) {
    platform::traceFormat("Unable to load font %s", path);
    return false;
  }
  if (FT_Set_Pixel_Sizes(loaded, 10, 10) != 0) {
    FT_Done_Face(loaded);
    platform::traceFormat("Unable to load font %s", path);
    return false;
  }
  selectUnicodeCharmap(loaded);
  face = loaded;
  return true;
}

void initFont() { loadFont("./font.ttf"); }

FT_Face fontFace() { return face; }

uint32_t fontGeneration() { return generation; }
