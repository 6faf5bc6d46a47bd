// The grid keyboard's engine: reads the stick and buttons, owns the character table and the
// images, and draws the keyboard with the selected cell highlighted.
#pragma once

#include <SDL.h>

#include "keyboards/controllerMapping.h"

constexpr int gridModes = 4;  // numbers x 2 + shift: letters, capitals, digits, symbols
constexpr int gridCellChars = 5;

// gridCharTable[mode][row][column][button]: button 0 triangle, 1 square, 2 cross, 3 circle;
// row 0 is the stick pushed up, column 0 pushed left; 0 is no character, 8 backspace.
extern const char gridCharTable[gridModes][3][3][gridCellChars];

class gridEngine {
 public:
  // Checks that the eight images load; a failure is traced and leaves the engine without images.
  // They are decoded again, and kept, when the keyboard is first drawn: a session that never
  // types does not hold a keyboard's worth of pixels.
  gridEngine();
  ~gridEngine();
  gridEngine(const gridEngine&) = delete;
  gridEngine& operator=(const gridEngine&) = delete;

  bool imagesLoaded() const { return loaded; }
  bool imagesDecoded() const { return images[0][0] != nullptr; }
  void setTarget(SDL_Surface* surface) { target = surface; }
  void setPosition(int x, int y);
  bool isDirty() const { return dirty; }
  // Once per frame: the key code of the buttons pressed this frame, or 0.
  int readKey(const padFrame& pad);
  // The same for a pad state read already (column and row 0..2).
  int readPad(const gridPadState& pad);
  void draw();

 private:
  int mode() const { return numbers * 2 + shift; }
  // Loads the eight images into their slots; false (all freed, the failure traced) when one fails.
  bool loadImages();
  void freeImages();
  void blit(SDL_Surface* image, SDL_Rect* source, int x, int y);
  int keyOfPress(int buttons);

  bool dirty = true;
  int column = 1;
  int row = 1;
  int shift = 0;
  int numbers = 0;
  // R went down with nothing else held and nothing has joined it since: its release takes an offer.
  bool rAlone = false;
  bool loaded = false;
  int positionX = 0;
  int positionY = 0;
  SDL_Surface* target = nullptr;
  SDL_Surface* images[gridModes][2] = {};
};
