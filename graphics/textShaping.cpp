// Shaping with HarfBuzz. The HarfBuzz face reads the font's tables through our FreeType face
// (FT_Load_Sfnt_Table), and HarfBuzz's own OpenType functions give the glyphs and advances: the
// program keeps its one FreeType (the static archive) rather than handing its faces to the
// FreeType the HarfBuzz library was built against.
#include "graphics/textShaping.h"

#include <harfbuzz/hb.h>
#include FT_TRUETYPE_TABLES_H
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "graphics/fallbackFonts.h"
#include "graphics/font.h"
#include "graphics/glyphCache.h"

namespace {

constexpr char32_t zeroWidthNonJoiner = 0x200C;
constexpr char32_t zeroWidthJoiner = 0x200D;
// HarfBuzz's positions in 1/64 pixel at the fonts' 10 pixels to the em.
constexpr int scale = 10 * 64;

size_t tableBytes = 0;

void releaseTable(void* table) {
  tableBytes -= malloc_usable_size(table);
  std::free(table);
}

// A copy of one of the font's tables; null for the whole file (tag 0), which shaping never needs.
hb_blob_t* referenceTable(hb_face_t*, hb_tag_t tag, void* user) {
  if (tag == 0) return nullptr;
  FT_Face face = static_cast<FT_Face>(user);
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) return nullptr;
  auto* table = static_cast<FT_Byte*>(std::malloc(length));
  if (table == nullptr) return nullptr;
  if (FT_Load_Sfnt_Table(face, tag, 0, table, &length) != 0) {
    std::free(table);
    return nullptr;
  }
  tableBytes += malloc_usable_size(table);
  return hb_blob_create(reinterpret_cast<const char*>(table), static_cast<unsigned>(length), HB_MEMORY_MODE_WRITABLE,
                        table, releaseTable);
}

// The HarfBuzz fonts of the shaped fallback fonts, made when a stretch of the script is first
// shaped and dropped with the fonts they read (a new main font).
class shapers {
 public:
  ~shapers() { drop(); }

  // The HarfBuzz font for fallback font number which and its face; null when it cannot be read.
  hb_font_t* font(size_t which, FT_Face& face) {
    if (generation != fontGeneration()) {
      drop();
      generation = fontGeneration();
    }
    face = nullptr;
    if (which >= fallbackFonts::slotCount || fontFace() == nullptr) return nullptr;
    face = openFallbackFont(which);
    if (face == nullptr || !FT_IS_SFNT(face)) return nullptr;
    if (fonts[which] == nullptr) {
      hb_face_t* hbFace = hb_face_create_for_tables(referenceTable, face, nullptr);
      hb_face_set_upem(hbFace, face->units_per_EM);
      fonts[which] = hb_font_create(hbFace);
      hb_face_destroy(hbFace);
      hb_font_set_scale(fonts[which], scale, scale);
      hb_font_set_ppem(fonts[which], 10, 10);
    }
    return fonts[which];
  }

  hb_buffer_t* buffer() {
    if (shared == nullptr) shared = hb_buffer_create();
    hb_buffer_clear_contents(shared);
    return shared;
  }

  int count() const {
    int open = 0;
    for (hb_font_t* f : fonts) open += f ? 1 : 0;
    return open;
  }

 private:
  void drop() {
    for (hb_font_t*& f : fonts) {
      if (f) hb_font_destroy(f);
      f = nullptr;
    }
    if (shared) hb_buffer_destroy(shared);
    shared = nullptr;
  }

  hb_font_t* fonts[fallbackFonts::slotCount] = {};
  hb_buffer_t* shared = nullptr;
  uint32_t generation = 0;
};

shapers& allShapers() {
  static shapers all;
  return all;
}

int toPixels(hb_position_t position) { return (position + 32) >> 6; }

// Shapes stretch into the buffer; null (nothing shaped) when its font cannot be read.
hb_buffer_t* shapeIntoBuffer(std::u32string_view stretch, FT_Face& face) {
  face = nullptr;
  if (stretch.empty()) return nullptr;
  const int which = fallbackFonts::shapedFontOf(stretch.front());
  if (which < 0) return nullptr;
  hb_font_t* font = allShapers().font(static_cast<size_t>(which), face);
  if (font == nullptr) return nullptr;
  hb_buffer_t* buffer = allShapers().buffer();
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(stretch.data()), static_cast<int>(stretch.size()), 0,
                      static_cast<int>(stretch.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_shape(font, buffer, nullptr, 0);
  return buffer;
}

// The leftmost and rightmost pixel columns the glyphs' ink takes.
struct inkSpan {
  int left = 0;
  int right = 0;
};

inkSpan inkOf(const std::vector<placedGlyph>& glyphs) {
  inkSpan span{1 << 20, -(1 << 20)};
  for (const placedGlyph& g : glyphs) {
    const glyphEntry* entry = getGlyph(g.face, g.index);
    if (entry->width <= 0) continue;
    span.left = std::min(span.left, g.x + entry->left);
    span.right = std::max(span.right, g.x + entry->left + entry->width);
  }
  return span.left <= span.right ? span : inkSpan{};
}

// Puts the glyphs' ink within width pixels: centred when it fits; else the pens are moved closer
// together until it fits, but never to less than two thirds of their spacing (closer, the letters
// run into each other and no longer read), and what is still wider is centred on the cells,
// reaching as far into the cells on each side.
void fitInto(std::vector<placedGlyph>& glyphs, int width) {
  std::vector<int> pens;
  for (const placedGlyph& g : glyphs) pens.push_back(g.x);
  inkSpan ink = inkOf(glyphs);
  for (int twelfths = 11; ink.right - ink.left > width && twelfths >= 8; --twelfths) {
    for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i].x = pens[i] * twelfths / 12;
    ink = inkOf(glyphs);
  }
  const int shift = (width - (ink.right - ink.left)) / 2 - ink.left;
  for (placedGlyph& g : glyphs) g.x += shift;
}

}  // namespace

size_t shapedStretchEnd(std::u32string_view text, size_t index) {
  if (index >= text.size()) return text.size();
  const int font = fallbackFonts::shapedFontOf(text[index]);
  if (font < 0) return index;
  size_t end = index + 1;
  for (; end < text.size(); ++end) {
    const char32_t c = text[end];
    // The joiners ask for or keep apart a conjunct: they belong to the stretch around them.
    if (c == zeroWidthJoiner || c == zeroWidthNonJoiner) continue;
    if (fallbackFonts::shapedFontOf(c) != font) break;
  }
  while (end > index + 1 && (text[end - 1] == zeroWidthJoiner || text[end - 1] == zeroWidthNonJoiner)) --end;
  return end;
}

namespace {

// The stretches shaped last, so that a redraw of the same lines shapes nothing again: one place
// per hash of a stretch and its cells, for stretches of at most 24 characters (a word), so that
// they hold at most about 100 KiB.
struct shapedWord {
  std::u32string text;
  int cells = -1;
  std::vector<placedGlyph> glyphs;
};
constexpr size_t shapedWordPlaces = 128;
constexpr size_t longestShapedWord = 24;

shapedWord& placeFor(std::u32string_view stretch, int cells) {
  static shapedWord places[shapedWordPlaces];
  static uint32_t generation = 0;
  if (generation != fontGeneration()) {
    for (shapedWord& w : places) w = shapedWord{};
    generation = fontGeneration();
  }
  const size_t hash = std::hash<std::u32string_view>{}(stretch) ^ (static_cast<size_t>(cells) * 0x9E3779B97F4A7C15u);
  return places[hash % shapedWordPlaces];
}

void shapeInto(std::u32string_view stretch, int cells, std::vector<placedGlyph>& glyphs) {
  glyphs.clear();
  FT_Face face = nullptr;
  hb_buffer_t* buffer = shapeIntoBuffer(stretch, face);
  if (buffer == nullptr) return;
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  hb_position_t pen = 0;
  for (unsigned i = 0; i < count; ++i) {
    glyphs.push_back({face, infos[i].codepoint, toPixels(pen + positions[i].x_offset), -toPixels(positions[i].y_offset)});
    pen += positions[i].x_advance;
  }
  fitInto(glyphs, 6 * cells);
}

}  // namespace

const std::vector<placedGlyph>& shapeStretch(std::u32string_view stretch, int cells) {
  if (stretch.size() > longestShapedWord) {
    static std::vector<placedGlyph> glyphs;
    shapeInto(stretch, cells, glyphs);
    return glyphs;
  }
  shapedWord& word = placeFor(stretch, cells);
  if (word.cells != cells || word.text != stretch) {
    word.text = stretch;
    word.cells = cells;
    shapeInto(stretch, cells, word.glyphs);
  }
  return word.glyphs;
}

std::vector<FT_UInt> shapedGlyphOrder(std::u32string_view stretch) {
  std::vector<FT_UInt> order;
  FT_Face face = nullptr;
  hb_buffer_t* buffer = shapeIntoBuffer(stretch, face);
  if (buffer == nullptr) return order;
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  for (unsigned i = 0; i < count; ++i) order.push_back(infos[i].codepoint);
  return order;
}

int shapingFonts() { return allShapers().count(); }

size_t shapingTableBytes() { return tableBytes; }
