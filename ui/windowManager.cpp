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
  item->setIndex(count());
  windows.push_back(std::move(item));
  return *windows.back();
}

void windowManager::markMenu(int32_t* returnIndex) {
  menuIndex = lastIndex();
  menuReturnIndex = returnIndex;
}

void windowManager::switchTo(int32_t next) {
  platform::traceFormat("Switch from %d -> %d", current, next);
  if (next == menuIndex && current < next && menuReturnIndex != nullptr) *menuReturnIndex = current;
  currentWindow().hide();
  if (current > menuIndex) {
    platform::traceLine("Removing one from inputs");
    // The transient window being left is always the last one.
    windows.pop_back();
  }
  at(next).show();
  if (currentMarker != nullptr) {
    if (next == 0) currentMarker->setPosition(378, 0);
    if (next == 1) currentMarker->setPosition(150, 0);
  }
  at(0).dirty = true;
  redrawWholeScreen();
  current = next;
  refreshKeyHint();
}

void windowManager::showKeyHint(const std::string& text) {
  if (hintLine != nullptr) hintLine->setHint(text);
}

void windowManager::refreshKeyHint() {
  if (hintLine != nullptr && current < count()) hintLine->setHint(currentWindow().keyHint());
}
