// Rendered glyphs of the font (by character, or by face and glyph number for shaped text) and emoji
// pictures, kept in a most-recently-used list of at most 128
// entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct glyphEntry {
  uint32_t code = 0;         // the character, or the glyph's number in face
  const void* face = nullptr;  // the FreeType face of a glyph taken by number (shaped text); null for a character
  int8_t left = 0;   // bitmap offset from the cell's left edge
  int8_t top = 0;    // bitmap offset from the cell's top edge: 10 - bitmap_top
  int8_t width = 0;
  int8_t rows = 0;
  std::unique_ptr<uint8_t[]> bitmap;  // 8-bit coverage, width x rows, rows back to back
  // A picture's own colours (0xRRGGBB00 per pixel, as bitmap); null for a glyph drawn in the
  // colour of its text.
  std::unique_ptr<uint32_t[]> colours;
  glyphEntry* next = nullptr;         // towards the least recently used
};

// Codes from here on stand for the emoji pictures (emojiPictureCode), not for characters.
constexpr uint32_t firstEmojiPictureCode = 0x110000;

// Renders code with the font that has it (the main font, else a fallback font), centred in the
// cells it takes; a box with its last hex digits when no font has it; an empty entry (no pixels)
// for an invisible character without a glyph, or when no font is loaded. An emoji picture's code
// gives the picture, centred in two cells, in its own colours.
std::unique_ptr<glyphEntry> renderGlyph(uint32_t code);
// Renders glyph number index of face (a shaped glyph) at its pen: left and top as the font places
// it on a baseline at the cell's bottom.
std::unique_ptr<glyphEntry> renderGlyphNumber(const void* face, uint32_t index);
// How many glyphs renderGlyph and renderGlyphNumber have rendered so far (to see cache hits and misses).
uint64_t renderedGlyphCount();

class glyphCache {
 public:
  static constexpr int capacity = 128;

  glyphCache() = default;
  ~glyphCache();
  glyphCache(const glyphCache&) = delete;
  glyphCache& operator=(const glyphCache&) = delete;

  // The entry for code, rendered if absent; it becomes the head. Never null.
  glyphEntry* get(uint32_t code);
  // The same for glyph number index of face (an FT_Face).
  glyphEntry* get(const void* face, uint32_t index);
  // Frees every entry (a cold start); a new font empties the cache by itself.
  void clear();
  // Glyphs of a font loaded before the current one do not count.
  int count() const;
  // The memory the entries hold: the entries, their coverage and a picture's colours.
  size_t heldBytes() const;
  const glyphEntry* head() const;

 private:
  bool ofCurrentFont() const;

  glyphEntry* first = nullptr;
  int entries = 0;
  uint32_t generation = 0;  // fontGeneration of the glyphs held
};

// The one cache every text drawing uses.
glyphCache& sharedGlyphCache();
// sharedGlyphCache().get(code).
glyphEntry* getGlyph(uint32_t code);
// sharedGlyphCache().get(face, index).
glyphEntry* getGlyph(const void* face, uint32_t index);
