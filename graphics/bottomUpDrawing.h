// A bottom-up drawing of a text layout (the conversation area) that remembers what it left on its
// surface, so that the next drawing of the same layout after lines were added at the bottom moves
// the pixels up and draws only where they changed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "text/textLayout.h"

class bottomUpDrawing {
 public:
  // Leaves on surface exactly what clearing it and drawTextLayout(layout, surface, false, skip)
  // leave. When the surface holds this object's last drawing of the same layout, neither drawing
  // skips lines, and the layout only gained lines at the bottom since (older ones may have gone
  // from the top; no line's mark changed in place), the pixels move up by the new lines' rows;
  // then only the rows that the new lines, the lines gone and the rows cut off at the bottom reach
  // are cleared and drawn again, every line that reaches into them drawn there in the whole
  // drawing's order.
  void draw(const textLayout& layout, SDL_Surface* surface, int skip);
  // The surface was changed by someone else: the next drawing is a whole one.
  void forget() { valid = false; }
  // Whether the last draw moved the pixels instead of drawing everything.
  bool lastWasPartial() const { return partial; }
  // Of the last draw when it was partial: the pixels moved up by moved rows; the rows [0, topEnd)
  // and [bottomStart, height) were cleared and drawn again, every other row holds the row moved
  // rows below it before the draw.
  struct movedRows {
    int moved = 0;
    int topEnd = 0;
    int bottomStart = 0;
  };
  const movedRows& lastMove() const { return move; }

 private:
  // The pixel rows a line's glyph boxes reach, relative to the top of its row, end excluded
  // (empty when top >= bottom).
  struct reach {
    int top = 0;
    int bottom = 0;
  };
  // The lines of the drawing, bottom row first, and the absolute number (lines dropped before it
  // + its place) of the bottom one.
  struct window {
    std::vector<const textLine*> lines;
    uint64_t bottomNumber = 0;
    bool bottomOpen = false;  // the bottom line is the one being filled: it may still change
  };
  static window windowOf(const textLayout& layout, int rowsAvailable, int skip);
  // How many rows up the pixels can move (0: a whole drawing is due).
  int rowsAdded(const textLayout& layout, const SDL_Surface* surface, int skip, const window& now) const;
  void drawWhole(SDL_Surface* surface, const window& now);
  // Moves the pixels up by rows rows and draws again what changed; false (nothing changed) when
  // the rows to draw again at the top and at the bottom would meet.
  bool drawAdded(SDL_Surface* surface, const window& now, int rows);
  // Draws line as row r, only within the pixel rows [clipTop, clipBottom); returns its reach.
  static reach drawRow(SDL_Surface* surface, const textLine& line, int r, int clipTop, int clipBottom);
  // The reach of line's glyph boxes, without drawing.
  static reach reachOf(const textLine& line);
  // Draws again, in the order of a whole drawing, every row that reaches into the pixel rows
  // [top, bottom), there only.
  void drawRowsWithin(SDL_Surface* surface, const window& now, int top, int bottom) const;
  static int rowTop(const SDL_Surface* surface, int r) { return surface->h - 13 - 10 * r; }

  bool valid = false;
  bool partial = false;
  movedRows move;
  const textLayout* drawnLayout = nullptr;
  const SDL_Surface* drawnSurface = nullptr;
  int drawnWidth = 0;
  int drawnHeight = 0;
  int drawnSkip = 0;
  uint64_t bottomNumber = 0;
  uint64_t bottomSerial = 0;
  uint64_t drawnMarks = 0;  // the layout's marksChanged() when it was drawn
  bool bottomOpen = false;
  // Of each drawn row, bottom row first.
  std::vector<reach> reachOfRow;
};
