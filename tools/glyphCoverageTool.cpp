// wembo-coverage PLUGIN_FOLDER SAMPLE.txt...: for each sample file (one script each), how many of
// its characters the plug-in's font and fallback fonts draw with a real glyph, how many of them
// are shaped (Indic scripts, Thai, Sinhala) into how many glyphs, and the memory the fonts took to
// answer. Exit status 1 when some character would be drawn as a box or shaped into no glyph.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "graphics/font.h"
#include "graphics/fontLibrary.h"
#include "graphics/glyphCoverage.h"
#include "graphics/textShaping.h"
#include "text/textConversions.h"

namespace {

std::string scriptName(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PLUGIN_FOLDER SAMPLE.txt...\n", argv[0]);
    return 2;
  }
  const std::string font = std::string(argv[1]) + "/font.ttf";
  if (!loadFont(font.c_str())) {
    std::fprintf(stderr, "cannot load %s\n", font.c_str());
    return 2;
  }
  std::printf("%-22s %7s %7s %9s %8s %6s %8s %7s %8s\n", "script", "chars", "main", "fallback", "pictures", "boxes",
              "glyphs", "shaped", "s.glyphs");
  size_t boxes = 0;
  for (int i = 2; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 2;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const wideText text = fromUtf8(bytes.str());
    const glyphCoverage count = measureCoverage(text);
    boxes += count.boxes() + count.shapedMissing;
    std::printf("%-22s %7zu %7zu %9zu %8zu %6zu %7.1f%% %7zu %8zu\n", scriptName(argv[i]).c_str(), count.characters,
                count.fromMainFont, count.fromFallback, count.fromPictures, count.boxes(), count.percent(), count.shaped,
                count.shapedGlyphs);
    if (count.shapedMissing > 0) std::printf("  shaped into no glyph: %zu\n", count.shapedMissing);
    if (count.boxes() > 0) {
      std::printf("  boxes:");
      for (char32_t c : count.boxed) std::printf(" U+%04X", static_cast<unsigned>(c));
      std::printf("\n");
    }
  }
  std::printf("fallback faces open: %d, FreeType heap: %zu KiB, emoji picture keys: %zu KiB, "
              "shaped fonts: %d, their tables: %zu KiB\n",
              openFallbackFaces(), fontLibraryBytes() / 1024, emojiPictureFile().heldBytes() / 1024, shapingFonts(),
              shapingTableBytes() / 1024);
  return boxes == 0 ? 0 : 1;
}
