// A window showing a vertical list with a movable highlight bar, driven by up, down, cross, start
// and select. Subclasses draw the rows and answer the three hooks.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "ui/windowManager.h"

class listWindow : public window {
 public:
  // The list windows share windows' input latch.
  explicit listWindow(windowManager& windows) : windows(windows) {}
  ~listWindow() override = default;

  bool needsRedraw() override { return dirty; }
  // Draws the highlight bar under the selected row while shown and a row is selected.
  void draw() override;
  int32_t handleInput(SDL_Joystick* joystick) override;
  // Both leave the render list alone: list windows stay in it and look at shown when drawing.
  void show() override;
  void hide() override;

  // The selection changed by one row: check or wrap it and return the next window index.
  virtual int32_t onMove() = 0;
  // Cross or start was pressed.
  virtual int32_t onActivate() = 0;
  // Select was pressed.
  virtual int32_t onBack() = 0;

  int32_t selected = -1;
  Sint16 originX = 0;
  Sint16 originY = 0;
  int32_t rowHeight = 0;

 protected:
  windowManager& windows;

  // x, y: where the first row's text starts; the bar is drawn 7 pixels left of it and 4 above.
  // A missing highlight image is reported in the trace; the list then draws no bar.
  void initList(int32_t x, int32_t y, int32_t rowHeight, int32_t initialSelection, const char* imagePath);
};
