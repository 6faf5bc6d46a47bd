// The module-wide font state: FreeType library, the font file held in memory, the face.
#include "graphics/font.h"

#include FT_DRIVER_H
#include FT_MODULE_H

#include <cstdio>
#include <memory>

#include "platform/trace.h"

namespace {

FT_Library library = nullptr;
bool started = false;
// The face reads from this buffer for as long as it lives.
std::unique_ptr<unsigned char[]> fileBytes;
FT_Face face = nullptr;
uint32_t generation = 0;

// The whole file in one buffer (one byte more than its length); null when it cannot be read.
std::unique_ptr<unsigned char[]> readWholeFile(const char* path, long& length) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return nullptr;
  std::unique_ptr<unsigned char[]> bytes;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    length = std::ftell(file);
    if (length > 0) {
      bytes = std::make_unique<unsigned char[]>(static_cast<size_t>(length) + 1);
      std::rewind(file);
      if (std::fread(bytes.get(), 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
        bytes.reset();
      }
    }
  }
  std::fclose(file);
  return bytes;
}

void dropFace() {
  if (face) FT_Done_Face(face);
  face = nullptr;
  fileBytes.reset();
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
  if (!library && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    platform::traceFormat("Unable to start FreeType for %s", path);
    return false;
  }
  if (!started) {
    // The older TrueType interpreter snaps DejaVu Sans Mono's stems to whole pixels at 10 px.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
    started = true;
  }
  long length = 0;
  std::unique_ptr<unsigned char[]> bytes = readWholeFile(path, length);
  FT_Face loaded = nullptr;
  if (!bytes || FT_New_Memory_Face(library, bytes.get(), length, 0, &loaded) != 0) {
    platform::traceFormat("Unable to load font %s", path);
    return false;
  }
  if (FT_Set_Pixel_Sizes(loaded, 10, 10) != 0) {
    FT_Done_Face(loaded);
    platform::traceFormat("Unable to load font %s", path);
    return false;
  }
  selectUnicodeCharmap(loaded);
  fileBytes = std::move(bytes);
  face = loaded;
  return true;
}

void initFont() { loadFont("./font.ttf"); }

FT_Face fontFace() { return face; }

uint32_t fontGeneration() { return generation; }
