// The keyboard of two-press chords: select and L act as keys of their own, R shows or hides
// the full-screen chord chart with a badge for the letters or digits layer; a flick of the stick
// takes a word of the completion strip.
#pragma once

#include <SDL.h>

#include "keyboards/chordDecoder.h"
#include "keyboards/onScreenKeyboard.h"
#include "keyboards/stickFlick.h"

class chordKeyboard : public onScreenKeyboard {
 public:
  // Loads the chart and the badges; a missing image is only left out of the drawing. The chart,
  // a screenful of pixels, is decoded again and kept when it is first shown.
  chordKeyboard();
  ~chordKeyboard() override;
  chordKeyboard(const chordKeyboard&) = delete;
  chordKeyboard& operator=(const chordKeyboard&) = delete;

  int readKey(const padFrame& pad) override;
  void setPosition(const int& x, const int& y) override;
  bool needsRedraw() override;
  void draw() override;
  bool drawsNothing() const override { return !chartVisible; }
  void activate() override;

  bool chartShown() const { return chartVisible; }
  bool chartDecoded() const { return chart.surface != nullptr; }
  // The decoder's active layer 0..3.
  int layer() const { return decoder.layer(); }

 private:
  struct chartImage {
    const char* path;
    SDL_Surface* surface = nullptr;
  };
  // Loads image's surface; a failure is traced and leaves it null.
  static void load(chartImage& image);

  chordDecoder decoder;
  stickFlick flick;
  bool redrawPending = false;
  // After activate: the cross that brought the input up types nothing until let go.
  bool suppressCross = true;
  bool chartVisible = false;
  int lastDrawnLayer = 0;
  bool chartLoads = false;
  chartImage chart{"./pics/keyboard.png"};
  chartImage lettersBadge{"./pics/letters.png"};
  chartImage numbersBadge{"./pics/numbers.png"};
};
