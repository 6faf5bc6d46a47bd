// How much of a text the fonts draw with real glyphs rather than boxes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct glyphCoverage {
  size_t characters = 0;  // every character but blanks and line ends; an emoji sequence counts once
  size_t fromMainFont = 0;
  size_t fromFallback = 0;
  size_t fromPictures = 0;  // emoji sequences drawn as one picture
  size_t shaped = 0;        // characters drawn in stretches of a shaped script (counted above too)
  size_t shapedGlyphs = 0;  // the glyphs shaping made of them (fewer where letters join)
  size_t shapedMissing = 0; // glyphs shaping left without a form in the font (drawn empty)
  std::u32string boxed;     // the first 64 characters drawn as boxes
  size_t boxes() const { return characters - fromMainFont - fromFallback - fromPictures; }
  // The share drawn with a glyph, in percent (100 for no characters).
  double percent() const;
};

// Counts text against the fonts loaded now (loadFont), opening fallback fonts as drawing would.
glyphCoverage measureCoverage(std::u32string_view text);
