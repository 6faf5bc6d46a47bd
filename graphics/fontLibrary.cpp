// Builds the FreeType library from chosen modules instead of every module FreeType knows.
#include "graphics/fontLibrary.h"

#include <malloc.h>

#include <cstdlib>
#include <initializer_list>

#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SYSTEM_H

// The module records of FreeType's static archive. Their full types live in FreeType's internal
// headers; each begins with the FT_Module_Class that FT_Add_Module reads.
extern "C" {
extern const FT_Module_Class sfnt_module_class;
extern const FT_Module_Class tt_driver_class;
extern const FT_Module_Class ft_smooth_renderer_class;
extern const FT_Module_Class pcf_driver_class;
}

namespace {

// FreeType's blocks come from the C heap, as with its own default (it clears new blocks itself),
// counted as the heap hands them out, so that the memory the fonts hold can be read.
size_t heldBytes = 0;

void* allocate(FT_Memory, long size) {
  void* block = std::malloc(static_cast<size_t>(size));
  heldBytes += malloc_usable_size(block);
  return block;
}
void release(FT_Memory, void* block) {
  heldBytes -= malloc_usable_size(block);
  std::free(block);
}
void* reallocate(FT_Memory, long, long size, void* block) {
  const size_t before = malloc_usable_size(block);
  void* moved = std::realloc(block, static_cast<size_t>(size));
  if (moved == nullptr) return nullptr;
  heldBytes = heldBytes - before + malloc_usable_size(moved);
  return moved;
}

FT_MemoryRec_ heap = {nullptr, allocate, release, reallocate};

}  // namespace

FT_Library openFontLibrary() {
  FT_Library library = nullptr;
  if (FT_New_Library(&heap, &library) != 0) return nullptr;
  // The TrueType driver finds the SFNT module when a face opens, so either order works.
  // The PCF driver reads the bitmap fonts the fallback fonts include.
  for (const FT_Module_Class* module :
       {&sfnt_module_class, &tt_driver_class, &pcf_driver_class, &ft_smooth_renderer_class}) {
    if (FT_Add_Module(library, module) != 0) {
      FT_Done_Library(library);
      return nullptr;
    }
  }
  // The older TrueType interpreter snaps DejaVu Sans Mono's stems to whole pixels at 10 px.
  FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
  FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
  return library;
}

size_t fontLibraryBytes() { return heldBytes; }
