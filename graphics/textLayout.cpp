// Word wrapping of coloured text into fixed-width lines, with a bounded history.
#include "graphics/textLayout.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>

namespace {

// A short string keeps its characters inside the string object; only longer ones allocate.
size_t heapBytes(const wideText& text) {
  const auto start = reinterpret_cast<std::uintptr_t>(&text);
  const auto data = reinterpret_cast<std::uintptr_t>(text.data());
  if (data >= start && data < start + sizeof text) return 0;
  return (text.capacity() + 1) * sizeof(char32_t);
}

// A list node holds the element and two links.
constexpr size_t listNodeBytes = sizeof(textLine) + 2 * sizeof(void*);

std::atomic<uint64_t> linesMade{0};

}  // namespace

size_t textLineBytes(const textLine& line) {
  size_t total = listNodeBytes + line.runs.capacity() * sizeof(textRun);
  for (const textRun& run : line.runs) total += heapBytes(run.text);
  return total;
}

textLayout::textLayout(uint32_t width, uint32_t lineLimit) : width(width), lineLimit(lineLimit) {
  newLine();
  bytes = textLineBytes(lines.back());
}

void textLayout::clear() {
  dropped += lines.size();
  lines.clear();
  newLine();
  bytes = textLineBytes(lines.back());
}

bool textLayout::dropOldestLine() {
  if (lines.size() < 2) return false;
  popOldest();
  return true;
}

void textLayout::newLine() {
  lines.emplace_back();
  lines.back().serial = ++linesMade;
}

void textLayout::popOldest() {
  bytes -= textLineBytes(lines.front());
  lines.pop_front();
  ++dropped;
}

void textLayout::addText(const wideText& text, uint32_t colour) {
  // Only the line being filled changes and new lines follow it: count them again from there.
  auto changed = std::prev(lines.end());
  bytes -= textLineBytes(*changed);
  wideText word;
  bool inWord = false;
  for (char32_t c : text) {
    if (c == U'\n') {
      if (inWord) {
        addWord(word, colour);
        word.clear();
      }
      newLine();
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
  for (auto line = changed; line != lines.end(); ++line) bytes += textLineBytes(*line);
  // The line being filled always stays, even with a limit of 0.
  const size_t most = std::max<size_t>(2 * size_t{lineLimit}, 1);
  while (lines.size() > most) popOldest();
}

void textLayout::addWord(const wideText& word, uint32_t colour) {
  const uint32_t need = lines.back().total + static_cast<uint32_t>(word.size());
  if (need > width) {
    newLine();
    addRun(lines.back(), word + U' ', colour);
  } else if (need == width) {
    addRun(lines.back(), word, colour);
  } else {
    addRun(lines.back(), word + U' ', colour);
  }
}

void textLayout::addRun(textLine& line, const wideText& text, uint32_t colour) {
  // A line's age is that of its first text, not of the empty line it was made as.
  if (line.runs.empty()) line.serial = ++linesMade;
  if (!line.runs.empty() && line.runs.back().colour == colour) {
    line.runs.back().text += text;
  } else {
    line.runs.push_back(textRun{text, colour});
  }
  line.total += static_cast<uint32_t>(text.size());
}
