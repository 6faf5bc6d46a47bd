// Word wrapping of coloured text into fixed-width lines, with a bounded history.
#include "graphics/textLayout.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <string_view>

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

// What a string of wide characters holds without allocating.
const size_t inPlaceCapacity = wideText().capacity();

// A string that must hold size characters: its capacity grows, when too small, to at least
// twice what it was (the standard library's rule for a reserve or an append).
size_t grownText(size_t capacity, size_t size) { return size <= capacity ? capacity : std::max(size, 2 * capacity); }

// A run array that takes one more run: full, it doubles (one, two, four...), as a push does.
size_t grownRuns(size_t capacity, size_t count) {
  while (capacity < count) capacity = capacity == 0 ? 1 : 2 * capacity;
  return capacity;
}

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
  if (nextLine < lineCapacities.size()) lines.back().runs.reserve(lineCapacities[nextLine++]);
}

void textLayout::popOldest() {
  bytes -= textLineBytes(lines.front());
  lines.pop_front();
  ++dropped;
}

template <typename wordFunction, typename lineFeedFunction>
void textLayout::eachWord(std::u32string_view text, wordFunction word, lineFeedFunction lineFeed) {
  size_t wordStart = 0;
  bool inWord = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\n' || c == U' ') {
      if (inWord) word(text.substr(wordStart, i - wordStart));
      inWord = false;
      if (c == U'\n') lineFeed();
    } else if (!inWord) {
      wordStart = i;
      inWord = true;
    }
  }
  if (inWord) word(text.substr(wordStart));
}

void textLayout::planCapacities(std::u32string_view text, uint32_t colour) {
  // The line being filled as it is, then as the words would leave it.
  const textLine& filled = lines.back();
  uint32_t total = filled.total;
  size_t runCount = filled.runs.size();
  bool lastIsOurs = runCount > 0 && filled.runs.back().colour == colour;
  size_t lastSize = runCount > 0 ? filled.runs.back().text.size() : 0;
  lineCapacities.assign(1, filled.runs.capacity());
  runCapacities.assign(1, runCount > 0 ? filled.runs.back().text.capacity() : 0);
  const auto freshLine = [&] {
    total = 0;
    runCount = 0;
    lastIsOurs = false;
    lastSize = 0;
    lineCapacities.push_back(0);
  };
  const auto run = [&](size_t length) {
    if (lastIsOurs) {
      lastSize += length;
      runCapacities.back() = grownText(runCapacities.back(), lastSize);
    } else {
      // A new run is made exactly as long as the word and its blank.
      runCapacities.push_back(std::max(length, inPlaceCapacity));
      lastIsOurs = true;
      lastSize = length;
      ++runCount;
      lineCapacities.back() = grownRuns(lineCapacities.back(), runCount);
    }
    total += static_cast<uint32_t>(length);
  };
  eachWord(
      text,
      [&](std::u32string_view word) {
        const uint32_t need = total + static_cast<uint32_t>(word.size());
        if (need > width) {
          freshLine();
          run(word.size() + 1);
        } else {
          run(word.size() + (need < width ? 1 : 0));
        }
      },
      freshLine);
}

void textLayout::addText(const wideText& text, uint32_t colour) {
  // Only the line being filled changes and new lines follow it: count them again from there.
  auto changed = std::prev(lines.end());
  bytes -= textLineBytes(*changed);
  // The words are read in place: a message costs no copies of them on the way into the lines.
  const std::u32string_view all(text);
  // Every run and run array gets its final capacity when it is made or first grown: the same
  // capacities as growing them word by word, with one allocation each.
  planCapacities(all, colour);
  nextLine = 1;
  nextRun = 1;
  changed->runs.reserve(lineCapacities.front());
  if (!changed->runs.empty()) changed->runs.back().text.reserve(runCapacities.front());
  eachWord(
      all, [&](std::u32string_view word) { addWord(word, colour); }, [&] { newLine(); });
  lineCapacities.clear();
  runCapacities.clear();
  nextLine = nextRun = 0;
  for (auto line = changed; line != lines.end(); ++line) bytes += textLineBytes(*line);
  // The line being filled always stays, even with a limit of 0.
  const size_t most = std::max<size_t>(2 * size_t{lineLimit}, 1);
  while (lines.size() > most) popOldest();
}

void textLayout::addWord(std::u32string_view word, uint32_t colour) {
  const uint32_t need = lines.back().total + static_cast<uint32_t>(word.size());
  if (need > width) {
    newLine();
    addRun(lines.back(), word, true, colour);
  } else {
    addRun(lines.back(), word, need < width, colour);
  }
}

void textLayout::addRun(textLine& line, std::u32string_view word, bool space, uint32_t colour) {
  // A line's age is that of its first text, not of the empty line it was made as.
  if (line.runs.empty()) line.serial = ++linesMade;
  const size_t length = word.size() + (space ? 1 : 0);
  if (!line.runs.empty() && line.runs.back().colour == colour) {
    wideText& run = line.runs.back().text;
    // Grown once for the word and its blank, as one append of both would grow it (without a
    // plan; with one, it already has its final capacity).
    if (run.size() + length > run.capacity()) run.reserve(run.size() + length);
    run.append(word);
    if (space) run.push_back(U' ');
  } else {
    // Exactly as long as the word and its blank, like a copy of them, or as long as the plan says.
    const size_t capacity = nextRun < runCapacities.size() ? runCapacities[nextRun++] : length;
    textRun added{wideText(std::max(capacity, length), U' '), colour};
    added.text.resize(length);
    std::copy(word.begin(), word.end(), added.text.begin());
    line.runs.push_back(std::move(added));
  }
  line.total += static_cast<uint32_t>(length);
}
