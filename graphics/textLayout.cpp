// Word wrapping of coloured text into fixed-width lines, with a bounded history.
#include "graphics/textLayout.h"

#include <algorithm>

textLayout::textLayout(uint32_t width, uint32_t lineLimit) : width(width), lineLimit(lineLimit) {
  lines.emplace_back();
}

void textLayout::clear() {
  lines.clear();
  lines.emplace_back();
}

void textLayout::addText(const wideText& text, uint32_t colour) {
  wideText word;
  bool inWord = false;
  for (char32_t c : text) {
    if (c == U'\n') {
      if (inWord) {
        addWord(word, colour);
        word.clear();
      }
      lines.emplace_back();
      inWord = false;
    } else if (c == U' ') {
      if (inWord) {
        addWord(word, colour);
        word.clear();
        inWord = false;
      }
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) addWord(word, colour);
  // The line being filled always stays, even with a limit of 0.
  const size_t most = std::max<size_t>(2 * size_t{lineLimit}, 1);
  while (lines.size() > most) lines.pop_front();
}

void textLayout::addWord(const wideText& word, uint32_t colour) {
  const uint32_t need = lines.back().total + static_cast<uint32_t>(word.size());
  if (need > width) {
    lines.emplace_back();
    addRun(lines.back(), word + U' ', colour);
  } else if (need == width) {
    addRun(lines.back(), word, colour);
  } else {
    addRun(lines.back(), word + U' ', colour);
  }
}

void textLayout::addRun(textLine& line, const wideText& text, uint32_t colour) {
  if (!line.runs.empty() && line.runs.back().colour == colour) {
    line.runs.back().text += text;
  } else {
    line.runs.push_back(textRun{text, colour});
  }
  line.total += static_cast<uint32_t>(text.size());
}
