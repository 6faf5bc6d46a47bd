// Appending windows, switching between them (and the key hint with them) and deleting the
// transient one when it is left.
#include "ui/windowManager.h"

#include "graphics/renderList.h"
#include "platform/trace.h"
#include "ui/keyHintLine.h"

windowManager::~windowManager() {
  for (const std::unique_ptr<window>& item : windows) removeFromRenderList(item.get());
}

window& windowManager::append(std::unique_ptr<window> item) {
  item->name = static_cast<windowName>(count());
  windows.push_back(std::move(item));
  return *windows.back();
}

void windowManager::markMenu(windowName* returnTo) {
  menu = topmost();
  menuReturnTo = returnTo;
}

void windowManager::switchTo(windowName next) {
  platform::traceFormat("Switch from %d -> %d", windowNumber(current), windowNumber(next));
  if (next == menu && current < next && menuReturnTo != nullptr) *menuReturnTo = current;
  currentWindow().hide();
  if (current > menu) {
    platform::traceLine("Removing one from inputs");
    // The transient window being left is always the last one.
    windows.pop_back();
  }
  at(next).show();
  if (currentMarker != nullptr) {
    if (next == windowName::contacts) currentMarker->setPosition(378, 0);
    if (next == windowName::chat) currentMarker->setPosition(150, 0);
  }
  at(windowName::contacts).dirty = true;
  redrawWholeScreen();
  current = next;
  refreshKeyHint();
}

void windowManager::showKeyHint(const std::string& text) {
  if (hintLine != nullptr) hintLine->setHint(text);
}

void windowManager::refreshKeyHint() {
  if (hintLine != nullptr && windowNumber(current) < count()) hintLine->setHint(currentWindow().keyHint());
}
