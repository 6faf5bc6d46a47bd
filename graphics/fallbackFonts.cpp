// The table of fallback font files and their lazy opening.
#include "graphics/fallbackFonts.h"

#include <iterator>

#include "graphics/fontFileStream.h"
#include "platform/trace.h"

namespace {

constexpr char32_t thai[][2] = {{0x0E00, 0x0E7F}};
constexpr char32_t devanagari[][2] = {{0x0900, 0x097F}, {0x1CD0, 0x1CFF}, {0xA8E0, 0xA8FF}};
constexpr char32_t bengali[][2] = {{0x0980, 0x09FF}};
constexpr char32_t gurmukhi[][2] = {{0x0A00, 0x0A7F}};
constexpr char32_t gujarati[][2] = {{0x0A80, 0x0AFF}};
constexpr char32_t tamil[][2] = {{0x0B80, 0x0BFF}};
constexpr char32_t telugu[][2] = {{0x0C00, 0x0C7F}};
constexpr char32_t kannada[][2] = {{0x0C80, 0x0CFF}};
constexpr char32_t malayalam[][2] = {{0x0D00, 0x0D7F}};
constexpr char32_t oriya[][2] = {{0x0B00, 0x0B7F}};
constexpr char32_t sinhala[][2] = {{0x0D80, 0x0DFF}, {0x111E0, 0x111FF}};
// Everything outside the East Asian blocks: Hebrew, Arabic and its presentation forms, Armenian,
// Georgian, symbols.
constexpr char32_t sans[][2] = {{0x0000, 0x2E7F}, {0xA640, 0xA6FF}, {0xFB00, 0xFEFF}, {0x1D400, 0x1D7FF}};
// What that font lacks of a script: the Urdu and Persian letters, the newest Armenian and
// Georgian letters, the newest currency signs, the symbols.
constexpr char32_t arabic[][2] = {{0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}};
constexpr char32_t armenian[][2] = {{0x0530, 0x058F}, {0xFB13, 0xFB17}};
constexpr char32_t georgian[][2] = {{0x10A0, 0x10FF}, {0x1C90, 0x1CBF}, {0x2D00, 0x2D2F}};
constexpr char32_t currency[][2] = {{0x20A0, 0x20CF}};
constexpr char32_t symbols[][2] = {{0x2000, 0x2BFF}, {0x1F000, 0x1FBFF}};
// The bitmap font for Chinese, Japanese and Korean, and whatever else of the first plane the others lack.
constexpr char32_t cjk[][2] = {{0x0000, 0xFFFF}};

#define FONT(file, ranges) {file, ranges, std::size(ranges), false}
#define SHAPED_FONT(file, ranges) {file, ranges, std::size(ranges), true}

}  // namespace

const fallbackFont fallbackFontFiles[] = {
    SHAPED_FONT("NotoSansThai-Regular.ttf", thai),
    SHAPED_FONT("NotoSansDevanagari-Regular.ttf", devanagari),
    SHAPED_FONT("NotoSansBengali-Regular.ttf", bengali),
    SHAPED_FONT("NotoSansGurmukhi-Regular.ttf", gurmukhi),
    SHAPED_FONT("NotoSansGujarati-Regular.ttf", gujarati),
    SHAPED_FONT("NotoSansOriya-Regular.ttf", oriya),
    SHAPED_FONT("NotoSansTamil-Regular.ttf", tamil),
    SHAPED_FONT("NotoSansTelugu-Regular.ttf", telugu),
    SHAPED_FONT("NotoSansKannada-Regular.ttf", kannada),
    SHAPED_FONT("NotoSansMalayalam-Regular.ttf", malayalam),
    SHAPED_FONT("NotoSansSinhala-Regular.ttf", sinhala),
    FONT("DejaVuSans.ttf", sans),
    FONT("NotoSansArabic-Regular.ttf", arabic),
    FONT("NotoSansArmenian-Regular.ttf", armenian),
    FONT("NotoSansGeorgian-Regular.ttf", georgian),
    FONT("NotoSans-Regular.ttf", currency),
    FONT("NotoSansSymbols-Regular.ttf", symbols),
    FONT("NotoSansSymbols2-Regular.ttf", symbols),
    FONT("efont-f10.pcf", cjk),
};
const size_t fallbackFontCount = std::size(fallbackFontFiles);

#undef FONT
#undef SHAPED_FONT

static_assert(std::size(fallbackFontFiles) <= fallbackFonts::slotCount, "one slot per fallback font");

fallbackFonts::~fallbackFonts() { closeAll(); }

void fallbackFonts::closeAll() {
  for (slot& s : slots) {
    if (s.face) FT_Done_Face(s.face);
    s = slot{};
  }
}

void fallbackFonts::reset(FT_Library newLibrary, const std::string& newFolder) {
  closeAll();
  library = newLibrary;
  folder = newFolder;
}

int fallbackFonts::openFaces() const {
  int open = 0;
  for (const slot& s : slots) open += s.face ? 1 : 0;
  return open;
}

FT_Face fallbackFonts::open(size_t which) {
  slot& s = slots[which];
  if (s.tried) return s.face;
  s.tried = true;
  if (!library) return nullptr;
  const std::string path = folder + fallbackFontFiles[which].file;
  FT_Face face = nullptr;
  if (openFontFace(library, path.c_str(), &face) != 0) {
    platform::traceFormat("Unable to load fallback font %s", path.c_str());
    return nullptr;
  }
  // A bitmap font comes in the sizes it has: its first is taken when it has no 10-pixel one.
  if (FT_Set_Pixel_Sizes(face, 10, 10) != 0 && (face->num_fixed_sizes == 0 || FT_Select_Size(face, 0) != 0)) {
    FT_Done_Face(face);
    platform::traceFormat("Unable to load fallback font %s", path.c_str());
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  s.face = face;
  return face;
}

bool fallbackFont::holds(char32_t code) const {
  for (size_t r = 0; r < rangeCount; ++r) {
    if (code >= ranges[r][0] && code <= ranges[r][1]) return true;
  }
  return false;
}

int fallbackFonts::shapedFontOf(char32_t code) {
  // Outside the Indic and Thai blocks and the few extensions of them nothing is shaped: most
  // characters are answered without a walk through the table.
  const bool inShapedBlocks = (code >= 0x0900 && code <= 0x0E7F) || (code >= 0x1CD0 && code <= 0x1CFF) ||
                              (code >= 0xA8E0 && code <= 0xA8FF) || (code >= 0x111E0 && code <= 0x111FF);
  if (!inShapedBlocks) return -1;
  for (size_t i = 0; i < fallbackFontCount; ++i) {
    if (fallbackFontFiles[i].shaped && fallbackFontFiles[i].holds(code)) return static_cast<int>(i);
  }
  return -1;
}

glyphSource fallbackFonts::find(char32_t code) {
  for (size_t i = 0; i < fallbackFontCount; ++i) {
    if (!fallbackFontFiles[i].holds(code)) continue;
    FT_Face face = open(i);
    if (!face) continue;
    if (const FT_UInt index = FT_Get_Char_Index(face, code); index != 0) return {face, index};
  }
  return {};
}
