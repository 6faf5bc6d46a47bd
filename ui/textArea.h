// A drawable that shows a textLayout in a fixed grid of character cells, redrawn only when changed.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/bottomUpDrawing.h"
#include "graphics/drawable.h"
#include "text/textLayout.h"
#include "text/wideText.h"

class textArea : public drawable {
 public:
  // Surface of columns x 6 by rows x 10 + 3 pixels, transparent; placed at (0, 0) until setPosition.
  textArea(int32_t columns, int32_t rows, textLayout* layout);
  ~textArea() override = default;

  // Fills the surface with 0xFFFFFF00 (transparent white) and marks the area dirty.
  void clearSurface();
  // Shows layout (not owned; may be null) on a cleared surface.
  void setLayout(textLayout* layout);
  // Appends text in colour to the shown layout; nothing without a layout.
  void addText(const wideText& text, uint32_t colour);
  textLayout* getLayout() const { return layout; }
  // Text was added to the shown layout by its owner: the area draws it on its next turn.
  void layoutChanged() { dirty = true; }
  // false (default): the last line in the bottom row; true: the first line in the top row.
  void setTopDown(bool topDown);
  // Lines skipped before the first drawn one, from the top (top-down) or the bottom (bottom-up).
  void setScroll(int32_t n);

  bool needsRedraw() override;
  // Its own rectangle while dirty.
  SDL_Rect changedArea() override;
  // Renders the layout when dirty ("Redrawing TA"), then copies the surface to the screen. Bottom
  // up, lines added below those on the surface move them up and only what changed is drawn.
  void draw() override;

  bool isTopDown() const { return topDown; }
  int32_t scroll() const { return scrollSkip; }
  int32_t columnCount() const { return columns; }
  int32_t rowCount() const { return rows; }

 private:
  bool topDown = false;
  int32_t columns;
  int32_t rows;
  int32_t scrollSkip = 0;
  textLayout* layout;
  bool dirty = true;
  bottomUpDrawing bottomUp;
  // Draws the layout onto the surface (which is cleared first top down).
  void render();
};
