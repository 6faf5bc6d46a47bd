// The trimmed FreeType library renders every glyph of the font as the library with all modules does.
#include "graphics/fontLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include FT_DRIVER_H
#include FT_MODULE_H

#include "tests/graphics/textSurfaces.h"

namespace {

// A face at the one size text is drawn at, on the Unicode map the program selects.
FT_Face openAtDrawingSize(FT_Library library) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, productFont(), 0, &face) != 0) return nullptr;
  EXPECT_EQ(FT_Set_Pixel_Sizes(face, 10, 10), 0);
  EXPECT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
  return face;
}

// What a glyph load leaves in the slot that drawing and layout read, as one comparable string.
std::string renderedSlot(FT_Face face, FT_ULong code) {
  const FT_Error error = FT_Load_Char(face, code, FT_LOAD_RENDER);
  if (error != 0) return "error " + std::to_string(error);
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  std::string out = std::to_string(slot->bitmap_left) + "," + std::to_string(slot->bitmap_top) + " " +
                    std::to_string(bitmap.width) + "x" + std::to_string(bitmap.rows) + " pitch " +
                    std::to_string(bitmap.pitch) + " mode " + std::to_string(bitmap.pixel_mode) + " advance " +
                    std::to_string(slot->advance.x) + "," + std::to_string(slot->advance.y) + " hori " +
                    std::to_string(slot->metrics.horiAdvance) + " pixels ";
  const size_t bytes = static_cast<size_t>(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch) * bitmap.rows;
  if (bitmap.buffer) out.append(reinterpret_cast<const char*>(bitmap.buffer), bytes);
  return out;
}

class fontLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FT_Init_FreeType(&everyModule), 0);
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    ASSERT_EQ(FT_Property_Set(everyModule, "truetype", "interpreter-version", &interpreter), 0);
    trimmed = openFontLibrary();
    ASSERT_NE(trimmed, nullptr);
  }
  void TearDown() override {
    if (trimmed) FT_Done_Library(trimmed);
    if (everyModule) FT_Done_FreeType(everyModule);
  }

  FT_Library everyModule = nullptr;
  FT_Library trimmed = nullptr;
};

TEST_F(fontLibraryTest, everyCharacterOfTheFontRendersTheSameBitmapAndAdvance) {
  FT_Face reference = openAtDrawingSize(everyModule);
  FT_Face face = openAtDrawingSize(trimmed);
  ASSERT_NE(reference, nullptr);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->size->metrics.height, reference->size->metrics.height);
  EXPECT_EQ(face->size->metrics.ascender, reference->size->metrics.ascender);

  int characters = 0;
  int inked = 0;
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(reference, &index); index != 0; code = FT_Get_Next_Char(reference, code, &index)) {
    EXPECT_EQ(FT_Get_Char_Index(face, code), index) << "U+" << std::hex << code;
    const std::string expected = renderedSlot(reference, code);
    EXPECT_EQ(renderedSlot(face, code), expected) << "U+" << std::hex << code;
    ++characters;
    if (reference->glyph->bitmap.rows > 0) ++inked;
  }
  // The whole map was walked (DejaVu Sans Mono maps some three thousand characters), and most draw ink.
  EXPECT_GT(characters, 3000);
  EXPECT_GT(inked, characters / 2);
  // A character the font lacks gives the same missing-glyph box.
  EXPECT_EQ(renderedSlot(face, 0x10FFFD), renderedSlot(reference, 0x10FFFD));

  FT_Done_Face(face);
  FT_Done_Face(reference);
}

TEST_F(fontLibraryTest, theOlderInterpreterIsTheOneSet) {
  FT_UInt version = 0;
  ASSERT_EQ(FT_Property_Get(trimmed, "truetype", "interpreter-version", &version), 0);
  EXPECT_EQ(version, static_cast<FT_UInt>(TT_INTERPRETER_VERSION_35));
}

TEST_F(fontLibraryTest, holdsOnlyTheTrueTypeAndPcfModulesAndTheGrayRenderer) {
  for (const char* module : {"truetype", "sfnt", "pcf", "smooth"}) {
    EXPECT_NE(FT_Get_Module(trimmed, module), nullptr) << module;
  }
  for (const char* module : {"type1", "cff", "t1cid", "bdf", "autofitter", "pshinter", "psaux", "psnames", "raster1"}) {
    EXPECT_EQ(FT_Get_Module(trimmed, module), nullptr) << module;
    EXPECT_NE(FT_Get_Module(everyModule, module), nullptr) << module;
  }
}

}  // namespace
