// Coverage counting with the same font search that drawing uses.
#include "graphics/glyphCoverage.h"

#include "graphics/font.h"

double glyphCoverage::percent() const {
  if (characters == 0) return 100.0;
  return 100.0 * static_cast<double>(fromMainFont + fromFallback) / static_cast<double>(characters);
}

glyphCoverage measureCoverage(std::u32string_view text) {
  glyphCoverage count;
  for (char32_t c : text) {
    if (c == U' ' || c == U'\n' || c == U'\r') continue;
    ++count.characters;
    const glyphSource source = findGlyph(c);
    if (!source.face) continue;
    if (source.face == fontFace()) {
      ++count.fromMainFont;
    } else {
      ++count.fromFallback;
    }
  }
  return count;
}
