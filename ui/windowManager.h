// The windows the main loop can make current, by index: the permanent screens, the main menu and
// the transient form above it, with the rules for switching between them and the input latch the
// list windows share. app/ builds one and hands it to the screens that open or count windows.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/drawable.h"
#include "ui/window.h"

class keyHintLine;

class windowManager {
 public:
  windowManager() = default;
  // Takes every window still held out of the render list before deleting it.
  ~windowManager();
  windowManager(const windowManager&) = delete;
  windowManager& operator=(const windowManager&) = delete;

  // Takes the window, tells it its index (its position) and returns it.
  window& append(std::unique_ptr<window> item);
  // The last appended window becomes the main menu: the windows above it are transient, and
  // *returnIndex (may be null) records the window the menu was entered from.
  void markMenu(int32_t* returnIndex);
  // The marker of the current permanent pane: (378, 0) for window 0, (150, 0) for window 1. May be null.
  void setCurrentMarker(drawable* marker) { currentMarker = marker; }

  // The status strip's key hint, told the current window's hint at every switch. May be null.
  void setKeyHintLine(keyHintLine* line) { hintLine = line; }
  // Tells the hint line the current window's hint now (the start-up's first window, say).
  void refreshKeyHint();

  // Makes index current without the switching steps (window 0 is current at the start without a show).
  void setCurrent(int32_t index) { current = index; }
  int32_t currentIndex() const { return current; }
  window& currentWindow() { return *windows[static_cast<size_t>(current)]; }
  window& at(int32_t index) { return *windows[static_cast<size_t>(index)]; }
  int32_t count() const { return static_cast<int32_t>(windows.size()); }
  // The highest index in use: where select leaves a text input and the contacts box.
  int32_t lastIndex() const { return count() - 1; }

  // Switches from the current window to next (the trace line, return index, hide, transient
  // deletion, show, marker, full redraw). next must differ from the current index.
  void switchTo(int32_t next);

  // The latch every list window shares: once a navigation button acted, nothing acts again until
  // up, down, cross, select and start are all released for a frame.
  bool latched() const { return latch; }
  void setLatch(bool on) { latch = on; }

 private:
  std::vector<std::unique_ptr<window>> windows;
  // The main menu's index (2 once the start-up sequence has run); higher windows are transient.
  int32_t menuIndex = 2;
  int32_t current = 0;
  drawable* currentMarker = nullptr;
  keyHintLine* hintLine = nullptr;
  int32_t* menuReturnIndex = nullptr;
  bool latch = false;
};
