// The module-wide font state: FreeType library and the face.
#include "graphics/font.h"

#include <string>

#include "graphics/fontFileStream.h"
#include "graphics/fontLibrary.h"
#include "platform/trace.h"
#include "text/cellWidth.h"

namespace {

// These globals are shared by every function here. face stays null until a loadFont succeeds.
FT_Library library = nullptr;
FT_Face face = nullptr;
uint32_t generation = 0;
fallbackFonts fallbacks;
emojiPictures pictures;

// Reset with a null library, the fallbacks open nothing until a later load succeeds.
void dropFace() {
  fallbacks.reset(nullptr, {});
  pictures.reset({});
  if (face) FT_Done_Face(face);
  face = nullptr;
}

// The layout gives a character without a glyph the cells of the box it is drawn as.
bool hasNoGlyph(char32_t code) { return face != nullptr && findGlyph(code).face == nullptr; }

std::string folderOf(const char* path) {
  const std::string whole(path);
  const size_t slash = whole.rfind('/');
  // The trailing slash is kept: "./font.ttf" gives "./". A path with no slash gives an empty
  // folder, so "fonts/" is then relative.
  return slash == std::string::npos ? std::string() : whole.substr(0, slash + 1);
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
  // The library is opened once and kept across every later load.
  if (!library) library = openFontLibrary();
  if (!library) {
    platform::traceFormat("Unable to start FreeType for %s", path);
    return false;
  }
  FT_Face loaded = nullptr;
  if (openFontFace(library, path, &loaded) != 0) {
    platform::traceFormat("Unable to load font %s", path);
    return false;
  }
  // A failed load leaves face null (dropFace cleared it), so findGlyph finds nothing.
  if (FT_Set_Pixel_Sizes(loaded, 10, 10) != 0) {
    FT_Done_Face(loaded);
    platform::traceFormat("Unable to load font %s", path);
    return false;
  }
  selectUnicodeCharmap(loaded);
  face = loaded;
  fallbacks.reset(library, folderOf(path) + "fonts/");
  pictures.reset(folderOf(path) + "fonts/emoji.tiles");
  // The test is registered only once a face exists; hasNoGlyph answers false while face is null.
  setMissingGlyphTest(hasNoGlyph);
  return true;
}

void initFont() { loadFont("./font.ttf"); }

FT_Face fontFace() { return face; }

uint32_t fontGeneration() { return generation; }

glyphSource findGlyph(char32_t code) {
  if (!face) return {};
  // Glyph index 0 means the face has no glyph for code, so the fallbacks are asked next.
  if (const FT_UInt index = FT_Get_Char_Index(face, code); index != 0) return {face, index};
  return fallbacks.find(code);
}

FT_Face openFallbackFont(size_t which) { return face ? fallbacks.open(which) : nullptr; }

int openFallbackFaces() { return fallbacks.openFaces(); }

emojiPictures& emojiPictureFile() { return pictures; }
