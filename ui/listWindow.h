// A window showing a vertical list with a movable highlight bar, driven by up, down, cross, start
// and select. Subclasses draw the rows and answer the three hooks.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "ui/windowManager.h"

class listWindow : public window {
 public:
  explicit listWindow(windowManager& windows) : windows(windows) {}
  ~listWindow() override = default;

  bool needsRedraw() override { return dirty; }
  // Draws the highlight bar under the selected row while shown and a row is selected.
  void draw() override;
  // Nothing in the first frame after show (the buttons that brought the list up are still down);
  // then up, down, cross, start (or Return) and select act once each time they go down from rest.
  windowName handleInput(const padFrame& pad) override;
  // Both leave the render list alone: list windows stay in it and look at shown when drawing.
  void show() override;
  void hide() override;

  // The selection changed by one row: check or wrap it and return the window to make current.
  virtual windowName onMove() = 0;
  // Cross or start was pressed.
  virtual windowName onActivate() = 0;
  // Select was pressed.
  virtual windowName onBack() = 0;

  int32_t selected = -1;
  Sint16 originX = 0;
  Sint16 originY = 0;
  int32_t rowHeight = 0;

 protected:
  windowManager& windows;

  // The buttons of the frame after the list came up, past the first frame: the subclass's own
  // buttons, then the list's.
  virtual windowName actOnButtons(const padFrame& pad);
  // Shown and not given a frame since.
  bool arriving = false;

  // x, y: where the first row's text starts; the bar is drawn 7 pixels left of it and 4 above.
  // A missing highlight image is reported in the trace; the list then draws no bar.
  void initList(int32_t x, int32_t y, int32_t rowHeight, int32_t initialSelection, const char* imagePath);
};
