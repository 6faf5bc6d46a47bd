// A line of everyday text in every script the fonts cover, drawn as the conversation draws it and
// compared with the stored picture; every character has a glyph (no box).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/font.h"
#include "graphics/glyphCoverage.h"
#include "graphics/textDrawing.h"
#include "platform/screenshot.h"
#include "tests/graphics/textSurfaces.h"
#include "tests/support/shotComparison.h"
#include "text/textConversions.h"

namespace {

namespace fs = std::filesystem;

// The scripts in the order of the picture's rows.
const char* const scripts[] = {"latin", "greek", "cyrillic", "armenian", "georgian", "hebrew", "arabic",
                               "devanagari", "bengali", "gurmukhi", "gujarati", "oriya", "tamil", "telugu",
                               "kannada", "malayalam", "sinhala", "thai", "chinese-simplified", "chinese-traditional", "japanese",
                               "korean", "symbols", "emoji"};

// The first line of the script's sample file: its everyday text.
wideText firstLine(const std::string& script) {
  std::ifstream file(fs::path(WEMBO_SOURCE_DIR) / "assets" / "samples" / (script + ".txt"), std::ios::binary);
  std::string line;
  std::getline(file, line);
  return fromUtf8(line);
}

TEST(scriptLinesTest, everyScriptsLineIsDrawnWithRealGlyphsAsStored) {
  ASSERT_TRUE(loadFont(productFont()));
  textLayout layout(80, 100);
  for (const char* script : scripts) {
    const wideText line = firstLine(script);
    ASSERT_FALSE(line.empty()) << script;
    EXPECT_EQ(measureCoverage(line).boxes(), 0u) << script;
    layout.addText(line + U"\n", 0x000000FF);
  }
  const int rows = static_cast<int>(layout.lines.size()) - 1;
  surfacePtr text = makeTextSurface(480, 10 * rows + 3);
  drawTextLayout(layout, text.get(), true, 0);
  // On white, as the conversation shows it.
  SDL_Surface* shot = SDL_CreateRGBSurface(SDL_SWSURFACE, text->w, text->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(shot, nullptr);
  SDL_FillRect(shot, nullptr, 0xFFFFFF);
  SDL_BlitSurface(text.get(), nullptr, shot, nullptr);
  const fs::path path = fs::path(WEMBO_BINARY_DIR) / "script-lines.png";
  std::string error;
  ASSERT_TRUE(platform::writePng(shot, path.string(), &error)) << error;
  SDL_FreeSurface(shot);
  EXPECT_EQ(compareWithReference(path, "script-lines.png"), "");
}

}  // namespace
