// Word wrapping of coloured text into fixed-width lines, with a bounded history.
#include "text/textLayout.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "text/cellWidth.h"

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

// Layouts are filled on the application thread only, so a plain counter serves (and a 64-bit
// atomic would need a helper library on a 32-bit console).
uint64_t linesMade = 0;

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
  ++trimmed;
}

namespace {

// The words of one addition that go on one line, gathered before they are stored, so that the
// line's run is allocated once at its final size instead of growing word by word. One buffer for
// every layout, made once with room for any line but an over-long word's, and made so again after
// one of those.
constexpr size_t pendingRoom = 1024;
wideText roomyBuffer() {
  wideText buffer;
  buffer.reserve(pendingRoom);
  return buffer;
}
wideText& pendingWords() {
  static wideText pending = roomyBuffer();
  return pending;
}

}  // namespace

void textLayout::addText(const wideText& text, uint32_t colour) {
  // Only the line being filled changes and new lines follow it: count them again from there.
  auto changed = std::prev(lines.end());
  bytes -= textLineBytes(*changed);
  wideText& pending = pendingWords();
  pending.clear();
  pendingCells = 0;
  // The words are read in place: a message costs no copies of them on the way into the lines.
  const std::u32string_view all(text);
  startParagraph(all);
  size_t wordStart = 0;
  bool inWord = false;
  for (size_t i = 0; i < all.size(); ++i) {
    const char32_t c = all[i];
    if (c == U'\n' || c == U' ') {
      if (inWord) addWord(all.substr(wordStart, i - wordStart), colour, pending);
      inWord = false;
      if (c == U'\n') {
        storeWords(pending, colour);
        newLine();
        startParagraph(all.substr(i + 1));
      }
    } else if (!inWord) {
      wordStart = i;
      inWord = true;
    }
  }
  if (inWord) addWord(all.substr(wordStart), colour, pending);
  storeWords(pending, colour);
  if (pending.capacity() > pendingRoom) pending = roomyBuffer();
  for (auto line = changed; line != lines.end(); ++line) bytes += textLineBytes(*line);
  // The line being filled always stays, even with a limit of 0.
  const size_t most = std::max<size_t>(2 * size_t{lineLimit}, 1);
  while (lines.size() > most) popOldest();
}

void textLayout::addWord(std::u32string_view word, uint32_t colour, wideText& pending) {
  uint32_t cells = textCells(word);
  uint32_t used = lines.back().total + pendingCells;
  // A word wider than a line (text without blanks, as Chinese or Japanese is written) fills the
  // room left on the line, then whole lines, cut between characters, never inside a wide one.
  while (cells > width) {
    const uint32_t room = width > used ? width - used : 0;
    size_t taken = charactersFitting(word, room);
    if (taken == 0 && used <= wrapIndent()) {
      // One character wider than the whole line: it stands alone on its line.
      taken = nextCharacter(word, 0);
      if (taken == word.size()) {
        pending.append(word);
        pendingCells += cells;
        return;
      }
    }
    if (taken > 0) {
      const std::u32string_view piece = word.substr(0, taken);
      pending.append(piece);
      pendingCells += textCells(piece);
      word.remove_prefix(taken);
    }
    storeWords(pending, colour);
    newLine();
    indentWrappedLine(pending);
    used = pendingCells;
    cells = textCells(word);
  }
  if (word.empty()) return;
  uint32_t need = used + cells;
  if (need > width) {
    storeWords(pending, colour);
    newLine();
    indentWrappedLine(pending);
    need = pendingCells + cells;
  }
  const bool space = need != width;
  pending.append(word);
  pendingCells += cells;
  if (space) {
    pending.push_back(U' ');
    ++pendingCells;
  }
}

void textLayout::startParagraph(std::u32string_view text) {
  text = text.substr(0, text.find(U'\n'));
  paragraphApart = mayReorder(text);
  paragraphDirection = paragraphApart ? firstStrongDirection(text) : textDirection::leftToRight;
}

bool textLayout::removeLastLine(uint64_t serial) {
  if (lines.size() < 2 || !lines.back().runs.empty()) return false;
  // The rows of one line follow its first row; the first row is the one with this serial.
  auto first = std::prev(lines.end());
  while (first != lines.begin() && std::prev(first)->serial != serial) --first;
  if (first == lines.begin()) return false;
  --first;
  for (auto line = first; line != std::prev(lines.end());) {
    bytes -= textLineBytes(*line);
    line = lines.erase(line);
  }
  return true;
}

void textLayout::indentWrappedLine(wideText& pending) {
  const uint32_t indent = wrapIndent();
  pending.append(indent, U' ');
  pendingCells += indent;
}

bool textLayout::setMark(uint64_t serial, char32_t mark) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->serial != serial) continue;
    if (line->runs.empty() || line->runs.front().text.size() <= markPosition) return false;
    char32_t& slot = line->runs.front().text[markPosition];
    // The row keeps its cells: a mark of another width would shift the rest of it.
    if (textCells(std::u32string_view(&slot, 1)) != textCells(std::u32string_view(&mark, 1))) return false;
    if (slot != mark) ++changedMarks;
    slot = mark;
    return true;
  }
  return false;
}

void textLayout::storeWords(wideText& pending, uint32_t colour) {
  if (pending.empty()) return;
  textLine& line = lines.back();
  // A line's age is that of its first text, not of the empty line it was made as.
  if (line.runs.empty()) line.serial = ++linesMade;
  line.total += pendingCells;
  pendingCells = 0;
  if (!line.runs.empty() && line.runs.back().colour == colour && !paragraphApart && !line.runs.back().apart) {
    // Joined in a string of exactly the joint size: growing the run would double its capacity.
    wideText& run = line.runs.back().text;
    wideText joined;
    joined.reserve(run.size() + pending.size());
    joined.append(run).append(pending);
    run.swap(joined);
  } else {
    // A copy holds exactly the characters.
    line.runs.push_back(textRun{pending, colour, paragraphDirection, paragraphApart});
  }
  pending.clear();
}
