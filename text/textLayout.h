// Word-wrapped coloured lines of a fixed width in character cells, with a bounded history. A
// character takes the cells cellWidth gives it (none for a mark that sits on the one before).
// Lines hold the text in the order it was written; the drawing shows each line's right-to-left
// stretches in their visual order (visualLine).
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string_view>
#include <vector>

#include "text/textDirection.h"
#include "text/wideText.h"

struct textRun {
  wideText text;
  uint32_t colour = 0x000000FF;  // 0xRRGGBBAA
  // The direction of the paragraph (the text added up to a line break) the run is part of.
  textDirection direction = textDirection::leftToRight;
  // A run that may be reordered (right-to-left letters, bidi controls) is never joined with the
  // text added before or after it: it is reordered alone, so that what one message holds cannot
  // move the text of another.
  bool apart = false;
};

struct textLine {
  std::vector<textRun> runs;
  uint32_t total = 0;  // the cells the runs take
  // Order of writing across all layouts (when the line got its first text, or was made when it
  // has none), so that owners of many layouts can drop the oldest lines first wherever they are.
  uint64_t serial = 0;
};

class textLayout {
 public:
  textLayout(uint32_t width, uint32_t lineLimit);

  void addText(const wideText& text, uint32_t colour);
  // Removes every line, then adds one empty line.
  void clear();
  // Removes the oldest line unless it is the line being filled; false when nothing was removed.
  bool dropOldestLine();
  // Changes the character at markPosition of the first run of the line with this serial (a line
  // kept, not dropped) to mark, when both take the same cells; false when it could not.
  bool setMark(uint64_t serial, char32_t mark);
  // Removes the rows from the one with this serial to the line being filled (which stays), when
  // that line is empty: the caller knows the serial of the first row of the last line it added.
  // False when the line being filled holds text or no row has the serial.
  bool removeLastLine(uint64_t serial);
  static constexpr size_t markPosition = 5;
  // How many times setMark changed a kept line: a drawing that keeps the pixels of lines it drew
  // before must draw them again after such a change.
  uint64_t marksChanged() const { return changedMarks; }

  // The memory the lines hold (list nodes, run arrays and characters), kept up to date by the
  // operations above, so that owners of many layouts can bound them all without walking them.
  size_t storedBytes() const { return bytes; }
  // How many lines have been removed from the top so far: a reader that keeps its place by
  // line number (lines removed + index) finds it again after older lines went.
  uint64_t droppedLines() const { return dropped; }
  // How many of those went to keep the history within its bounds (not by clear()): lines the
  // reader could have wanted and cannot page back to.
  uint64_t trimmedLines() const { return trimmed; }

  // Oldest first; never empty; the last line is the one being filled. At most 2 x lineLimit lines.
  // Read only: every change goes through the operations above, which keep the counts.
  std::list<textLine> lines;
  uint32_t width;
  uint32_t lineLimit;
  // Blank cells at the start of each row that wrapping begins (not of a line begun by a line
  // end): a row that starts at the left edge is always the start of a line of its own.
  uint32_t hangingIndent = 0;

 private:
  // Puts the word, and a blank after it unless it exactly fills the line, after the words
  // pending for the line being filled; stores them first and starts a new line when it does not fit.
  // A word wider than the line is cut into pieces that fill the lines.
  void addWord(std::u32string_view word, uint32_t colour, wideText& pending);
  // Stores the pending words on the line being filled, in one run of their colour, and empties them.
  void storeWords(wideText& pending, uint32_t colour);
  // Reads the direction of the paragraph that starts at the front of text.
  void startParagraph(std::u32string_view text);
  void indentWrappedLine(wideText& pending);
  // The hanging indent, never so deep that a word finds no room at all.
  uint32_t wrapIndent() const { return hangingIndent < width / 2 ? hangingIndent : 0; }
  void popOldest();
  void newLine();

  size_t bytes = 0;
  uint64_t dropped = 0;
  uint64_t trimmed = 0;
  uint64_t changedMarks = 0;
  uint32_t pendingCells = 0;  // the cells of the pending words
  textDirection paragraphDirection = textDirection::leftToRight;
  bool paragraphApart = false;
};

// The memory one line holds: its list node, its run array and the characters outside the runs.
size_t textLineBytes(const textLine& line);
