// Coverage counting with the same font search that drawing uses.
#include "graphics/glyphCoverage.h"

#include <vector>

#include "graphics/font.h"
#include "graphics/textShaping.h"
#include "text/cellWidth.h"

double glyphCoverage::percent() const {
  if (characters == 0) return 100.0;
  return 100.0 * static_cast<double>(characters - boxes()) / static_cast<double>(characters);
}

namespace {

// The stretches of shaped scripts are shaped as drawing shapes them; a glyph 0 is one the font has
// no form for.
void countShaped(std::u32string_view text, glyphCoverage& count) {
  for (size_t i = 0; i < text.size();) {
    const size_t end = shapedStretchEnd(text, i);
    if (end == i) {
      ++i;
      continue;
    }
    const std::vector<FT_UInt> glyphs = shapedGlyphOrder(text.substr(i, end - i));
    count.shaped += end - i;
    count.shapedGlyphs += glyphs.size();
    for (FT_UInt g : glyphs) count.shapedMissing += g == 0 ? 1 : 0;
    i = end;
  }
}

}  // namespace

glyphCoverage measureCoverage(std::u32string_view text) {
  glyphCoverage count;
  countShaped(text, count);
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U' ' || c == U'\n' || c == U'\r') continue;
    ++count.characters;
    if (startsEmoji(c) || startsKeycap(text, i)) {
      // Drawn as drawing does: a sequence with a picture is one picture.
      const size_t end = emojiSequenceEnd(text, i);
      if (sequenceCells(text, i, end) == 2 && emojiPictureFile().find(text.substr(i, end - i)) >= 0) {
        ++count.fromPictures;
        i = end - 1;
        continue;
      }
    }
    const glyphSource source = findGlyph(c);
    if (!source.face) {
      if (count.boxed.size() < 64) count.boxed.push_back(c);
      continue;
    }
    if (source.face == fontFace()) {
      ++count.fromMainFont;
    } else {
      ++count.fromFallback;
    }
  }
  return count;
}
