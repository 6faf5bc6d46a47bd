// Word-wrapped coloured lines of a fixed width in character cells, with a bounded history.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "text/wideText.h"

struct textRun {
  wideText text;
  uint32_t colour = 0x000000FF;  // 0xRRGGBBAA
};

struct textLine {
  std::vector<textRun> runs;
  uint32_t total = 0;  // sum of the run lengths
};

class textLayout {
 public:
  textLayout(uint32_t width, uint32_t lineLimit);

  void addText(const wideText& text, uint32_t colour);
  // Removes every line, then adds one empty line.
  void clear();

  // Oldest first; never empty; the last line is the one being filled. At most 2 x lineLimit lines.
  std::list<textLine> lines;
  uint32_t width;
  uint32_t lineLimit;

 private:
  void addWord(const wideText& word, uint32_t colour);
  static void addRun(textLine& line, const wideText& text, uint32_t colour);
};
