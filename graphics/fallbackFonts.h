// The fallback fonts: the fonts that draw the characters the main font has no glyph for.
#pragma once

#include <ft2build.h>

#include <cstddef>
#include <string>
#include FT_FREETYPE_H

// Where a character's glyph comes from; face null when no font has it.
struct glyphSource {
  FT_Face face = nullptr;
  FT_UInt index = 0;
};

// One fallback font file and the code point ranges it is asked about. A shaped font's script
// (Indic, Thai, Sinhala) is drawn by stretches its shaping puts together, not code point by code point.
struct fallbackFont {
  const char* file;
  const char32_t (*ranges)[2];
  size_t rangeCount;
  bool shaped;
  // Whether code lies in the font's ranges.
  bool holds(char32_t code) const;
};

// The files of the fallback folder, in the order they are asked (the script fonts first, the
// general ones last), and how many there are.
extern const fallbackFont fallbackFontFiles[];
extern const size_t fallbackFontCount;

class fallbackFonts {
 public:
  static constexpr size_t slotCount = 20;

  fallbackFonts() = default;
  ~fallbackFonts();
  fallbackFonts(const fallbackFonts&) = delete;
  fallbackFonts& operator=(const fallbackFonts&) = delete;

  // Closes every face; the fonts are looked for in folder (ending in '/') from now on.
  void reset(FT_Library library, const std::string& folder);
  // The first fallback font whose ranges hold code and which has a glyph for it. A font is opened
  // the first time one of its characters is asked for, so that only the scripts shown cost memory;
  // a file that is missing or unreadable is reported once in the trace and never tried again.
  glyphSource find(char32_t code);
  // How many faces are open.
  int openFaces() const;
  // The number of the shaped font whose ranges hold code, or -1: such a character is drawn in a
  // stretch of its script.
  static int shapedFontOf(char32_t code);
  // The face of font number which, opened if it was not; null when it cannot be read.
  FT_Face open(size_t which);

 private:
  void closeAll();

  struct slot {
    FT_Face face = nullptr;
    bool tried = false;
  };
  FT_Library library = nullptr;
  std::string folder;
  slot slots[slotCount];
};
