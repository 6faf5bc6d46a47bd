// The grid keyboard over its engine, with the idle hiding.
#include "keyboards/gridKeyboard.h"

#include "graphics/renderList.h"
#include "platform/clock.h"
#include "platform/frameWake.h"

gridKeyboard::gridKeyboard() : lastActivityMs(platform::nowMs()) { engine.setTarget(screenSurface); }

gridKeyboard::~gridKeyboard() = default;

void gridKeyboard::markActive() {
  hidden = false;
  redrawPending = true;
  lastActivityMs = platform::nowMs();
}

int gridKeyboard::readKey(const padFrame& pad) {
  const int key = engine.readKey(pad);
  if (key != keyNone) markActive();
  return key;
}

void gridKeyboard::setPosition(const int& x, const int& y) { engine.setPosition(x, y); }

bool gridKeyboard::needsRedraw() {
  const bool changed = engine.isDirty();
  if (changed) markActive();
  if (platform::nowMs() - lastActivityMs > idleHideMs) {
    // Hiding asks for exactly one redraw, so the next refresh shows the input without the keyboard.
    if (!hidden) redrawPending = true;
    hidden = true;
  }
  if (!hidden) platform::wakeBy(lastActivityMs + idleHideMs + 1);
  return changed || redrawPending;
}

void gridKeyboard::draw() {
  redrawPending = false;
  if (!hidden) engine.draw();
}

void gridKeyboard::activate() { markActive(); }
