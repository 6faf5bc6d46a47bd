// Glyph rendering through FreeType and the most-recently-used glyph cache.
#include "graphics/glyphCache.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/font.h"
#include "graphics/missingGlyphBox.h"
#include "text/cellWidth.h"

namespace {

uint64_t renders = 0;

int8_t toInt8(int value) { return static_cast<int8_t>(std::clamp(value, -128, 127)); }

// Copies the slot's bitmap as one coverage byte per pixel; 1-bit bitmaps (embedded strikes) become 0 or 255.
void copyCoverage(const FT_Bitmap& source, glyphEntry& entry) {
  const int width = entry.width;
  const int rows = entry.rows;
  entry.bitmap = std::make_unique<uint8_t[]>(static_cast<size_t>(width) * rows);
  const int pitch = std::abs(source.pitch);
  for (int i = 0; i < rows; ++i) {
    const unsigned char* row = source.buffer + static_cast<size_t>(i) * pitch;
    for (int j = 0; j < width; ++j) {
      uint8_t f = 0;
      if (source.pixel_mode == FT_PIXEL_MODE_GRAY) {
        f = row[j];
      } else if (source.pixel_mode == FT_PIXEL_MODE_MONO) {
        f = (row[j / 8] & (0x80 >> (j % 8))) ? 255 : 0;
      }
      entry.bitmap[static_cast<size_t>(i) * width + j] = f;
    }
  }
}

// The picture's coverage is its alpha; its colours are kept beside it.
void renderPicture(int number, glyphEntry& entry) {
  emojiPictures& pictures = emojiPictureFile();
  const int side = pictures.side();
  if (side <= 0) return;
  const size_t count = static_cast<size_t>(side) * side;
  auto pixels = std::make_unique<uint32_t[]>(count);
  if (!pictures.read(number, pixels.get())) return;
  entry.bitmap = std::make_unique<uint8_t[]>(count);
  for (size_t i = 0; i < count; ++i) {
    entry.bitmap[i] = static_cast<uint8_t>(pixels[i] & 0xFF);
    pixels[i] &= 0xFFFFFF00;
  }
  entry.colours = std::move(pixels);
  entry.width = toInt8(side);
  entry.rows = toInt8(side);
  entry.left = toInt8((12 - side) / 2);
  entry.top = toInt8(10 - side);
}

}  // namespace

std::unique_ptr<glyphEntry> renderGlyph(uint32_t code) {
  auto entry = std::make_unique<glyphEntry>();
  entry->code = code;
  ++renders;
  if (!fontFace()) return entry;
  if (code >= firstEmojiPictureCode) {
    renderPicture(static_cast<int>(code - firstEmojiPictureCode), *entry);
    return entry;
  }
  const int cells = characterCells(code);
  const glyphSource source = findGlyph(code);
  // Invisible characters (joiners, selectors) stay empty; any other without a glyph is a box.
  if (!source.face) return cells == 0 ? std::move(entry) : missingGlyphBox(code);
  FT_Face face = source.face;
  FT_Set_Transform(face, nullptr, nullptr);
  if (FT_Load_Glyph(face, source.index, FT_LOAD_RENDER) != 0) return entry;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // A glyph is centred in its cells: a fallback font's advance need not be the grid's 6 pixels
  // (a wide glyph's 10 in two cells of 6). A mark is drawn at the pen after the letter it belongs
  // to: one made with an advance of its own (as in a monospaced font) is moved back by it.
  const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
  entry->left = toInt8(slot->bitmap_left + (cells > 0 ? (6 * cells - advance) / 2 : -advance));
  entry->top = toInt8(10 - slot->bitmap_top);
  // A box too big for the entry's fields is cut to what they hold; the drawing clips it anyway.
  entry->width = toInt8(static_cast<int>(bitmap.width));
  entry->rows = toInt8(static_cast<int>(bitmap.rows));
  if (!bitmap.buffer) {
    entry->width = 0;
    entry->rows = 0;
  }
  copyCoverage(bitmap, *entry);
  return entry;
}

std::unique_ptr<glyphEntry> renderGlyphNumber(const void* face, uint32_t index) {
  auto entry = std::make_unique<glyphEntry>();
  entry->code = index;
  entry->face = face;
  ++renders;
  FT_Face f = static_cast<FT_Face>(const_cast<void*>(face));
  FT_Set_Transform(f, nullptr, nullptr);
  if (FT_Load_Glyph(f, index, FT_LOAD_RENDER) != 0) return entry;
  const FT_GlyphSlot slot = f->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (!bitmap.buffer) return entry;
  entry->left = toInt8(slot->bitmap_left);
  entry->top = toInt8(10 - slot->bitmap_top);
  entry->width = toInt8(static_cast<int>(bitmap.width));
  entry->rows = toInt8(static_cast<int>(bitmap.rows));
  copyCoverage(bitmap, *entry);
  return entry;
}

uint64_t renderedGlyphCount() { return renders; }

glyphCache::~glyphCache() { clear(); }

void glyphCache::clear() {
  while (first) {
    glyphEntry* gone = first;
    first = first->next;
    delete gone;
  }
  entries = 0;
}

bool glyphCache::ofCurrentFont() const { return generation == fontGeneration(); }

int glyphCache::count() const { return ofCurrentFont() ? entries : 0; }

size_t glyphCache::heldBytes() const {
  size_t bytes = 0;
  for (const glyphEntry* g = head(); g; g = g->next) {
    const size_t pixels = static_cast<size_t>(std::max<int>(g->width, 0)) * static_cast<size_t>(std::max<int>(g->rows, 0));
    bytes += sizeof(glyphEntry) + (g->bitmap ? pixels : 0) + (g->colours ? pixels * sizeof(uint32_t) : 0);
  }
  return bytes;
}

const glyphEntry* glyphCache::head() const { return ofCurrentFont() ? first : nullptr; }

glyphEntry* glyphCache::get(uint32_t code) { return get(nullptr, code); }

glyphEntry* glyphCache::get(const void* face, uint32_t code) {
  if (!ofCurrentFont()) {
    clear();
    generation = fontGeneration();
  }
  if (first && first->code == code && first->face == face) return first;
  for (glyphEntry* before = first; before && before->next; before = before->next) {
    glyphEntry* found = before->next;
    if (found->code == code && found->face == face) {
      before->next = found->next;
      found->next = first;
      first = found;
      return found;
    }
  }
  glyphEntry* fresh = (face ? renderGlyphNumber(face, code) : renderGlyph(code)).release();
  fresh->next = first;
  first = fresh;
  if (++entries > capacity) {
    glyphEntry* beforeLast = first;
    while (beforeLast->next->next) beforeLast = beforeLast->next;
    delete beforeLast->next;
    beforeLast->next = nullptr;
    --entries;
  }
  return first;
}

glyphCache& sharedGlyphCache() {
  static glyphCache cache;
  return cache;
}

glyphEntry* getGlyph(uint32_t code) { return sharedGlyphCache().get(code); }

glyphEntry* getGlyph(const void* face, uint32_t index) { return sharedGlyphCache().get(face, index); }
