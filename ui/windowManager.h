// The windows the main loop can make current, by name: the permanent screens, the main menu and
// the transient form above it, with the rules for switching between them. app/ builds one and hands it to the screens that open or count windows.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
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

  // Takes the window, names it after its place (contacts, chat, menu, overMenu) and returns it.
  window& append(std::unique_ptr<window> item);
  // The last appended window becomes the main menu: the windows above it are transient, and
  // *returnTo (may be null) records the window the menu was entered from.
  void markMenu(windowName* returnTo);
  // The marker of the current permanent pane: (378, 0) for window 0, (150, 0) for window 1. May be null.
  void setCurrentMarker(drawable* marker) { currentMarker = marker; }

  // The status strip's key hint, told the current window's hint at every switch. May be null.
  void setKeyHintLine(keyHintLine* line) { hintLine = line; }
  // Tells the hint line the current window's hint now (the start-up's first window, say).
  void refreshKeyHint();
  // Shows the hint of a screen outside the window list (the first-run and login forms).
  void showKeyHint(const std::string& text);

  // Makes name current without the switching steps (the contacts are current at the start without a show).
  void setCurrent(windowName name) { current = name; }
  windowName currentName() const { return current; }
  window& currentWindow() { return at(current); }
  window& at(windowName name) { return *windows[static_cast<size_t>(windowNumber(name))]; }
  int32_t count() const { return static_cast<int32_t>(windows.size()); }
  // The highest window in use: where select leaves a text input and the contacts box.
  windowName topmost() const { return static_cast<windowName>(count() - 1); }

  // Switches from the current window to next (the trace line, the menu's way back, hide,
  // transient deletion, show, marker, full redraw). next must differ from the current window.
  void switchTo(windowName next);

 private:
  std::vector<std::unique_ptr<window>> windows;
  // The main menu (once the start-up sequence has run); higher windows are transient.
  windowName menu = windowName::menu;
  windowName current = windowName::contacts;
  drawable* currentMarker = nullptr;
  keyHintLine* hintLine = nullptr;
  windowName* menuReturnTo = nullptr;
};
