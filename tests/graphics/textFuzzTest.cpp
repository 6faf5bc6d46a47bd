// Random bytes through fromUtf8, addText and drawTextLayout, with a fixed seed, checked for invariants
// (and, in the sanitizer build, for reads and writes out of range).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "graphics/font.h"
#include "text/cellWidth.h"
#include "text/textConversions.h"
#include "graphics/textDrawing.h"
#include "text/textLayout.h"
#include "tests/graphics/textSurfaces.h"

namespace {

wideText lineText(const textLine& line) {
  wideText out;
  for (const textRun& run : line.runs) out += run.text;
  return out;
}

void expectSoundLayout(const textLayout& layout, uint32_t limit) {
  ASSERT_FALSE(layout.lines.empty());
  ASSERT_LE(layout.lines.size(), std::max<size_t>(2 * size_t{limit}, 1));
  for (const textLine& line : layout.lines) {
    uint32_t sum = 0;
    for (size_t i = 0; i < line.runs.size(); ++i) {
      sum += textCells(line.runs[i].text);
      if (i > 0) {
        ASSERT_NE(line.runs[i].colour, line.runs[i - 1].colour) << "runs of one colour merge";
      }
    }
    ASSERT_EQ(line.total, sum);
    const wideText text = lineText(line);
    ASSERT_EQ(text.find(U'\n'), wideText::npos);
    if (line.total > layout.width) {
      // Only a single character wider than the whole line goes past the width.
      ASSERT_EQ(nextCharacter(text, 0), text.size()) << toUtf8(text);
    }
  }
}

TEST(textFuzzTest, randomBytesDecodeLayOutAndDrawWithinBounds) {
  ASSERT_TRUE(loadFont(productFont()));
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 80);
  std::uniform_int_distribution<uint32_t> width(1, 70);
  std::uniform_int_distribution<uint32_t> limit(0, 4);
  std::uniform_int_distribution<int> skip(-2, 12);
  const uint32_t colours[] = {0x000000FF, 0xFF0000FF, 0x00C000FF};

  for (int round = 0; round < 300; ++round) {
    const uint32_t lineLimit = limit(random);
    textLayout layout(width(random), lineLimit);
    for (int message = 0; message < 8; ++message) {
      // Exactly as many bytes as the text, on the heap, so a read past the end is caught.
      std::vector<char> bytes(static_cast<size_t>(length(random)));
      for (char& b : bytes) {
        // Blanks and line feeds often enough to make words and lines.
        const int r = byte(random);
        b = static_cast<char>(r < 40 ? ' ' : r < 50 ? '\n' : byte(random));
      }
      const wideText text = fromUtf8(std::string_view(bytes.data(), bytes.size()));
      ASSERT_LE(text.size(), bytes.size());
      ASSERT_EQ(text.empty(), bytes.empty());
      layout.addText(text, colours[message % 3]);
      expectSoundLayout(layout, lineLimit);
    }
    surfacePtr s = makeTextSurface(1 + static_cast<int>(width(random)) % 40, 1 + round % 40);
    drawTextLayout(layout, s.get(), round % 2 == 0, skip(random));
  }
}

}  // namespace
