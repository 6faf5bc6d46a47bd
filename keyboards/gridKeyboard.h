// The default on-screen keyboard: nine cells picked with the stick, four characters per cell
// picked with the face buttons. Hides itself after a while without activity.
#pragma once

#include <cstdint>

#include "keyboards/gridEngine.h"
#include "keyboards/onScreenKeyboard.h"

constexpr uint32_t idleHideMs = 5000;

class gridKeyboard : public onScreenKeyboard {
 public:
  gridKeyboard();
  ~gridKeyboard() override;
  gridKeyboard(const gridKeyboard&) = delete;
  gridKeyboard& operator=(const gridKeyboard&) = delete;

  int readKey(const padFrame& pad) override;
  void setPosition(const int& x, const int& y) override;
  bool needsRedraw() override;
  void draw() override;
  bool drawsNothing() const override { return hidden; }
  void activate() override;

  bool imagesLoaded() const { return engine.imagesLoaded(); }

 private:
  void markActive();

  gridEngine engine;
  uint32_t lastActivityMs = 0;
  bool hidden = false;
  bool redrawPending = false;
};
