// The grid keyboard's engine: reads the stick and buttons, owns the character table and the
// images, and draws the keyboard with the selected cell highlighted. Process-wide state.
#pragma once

#include <SDL.h>

constexpr int gridModes = 4;  // numbers x 2 + shift: letters, capitals, digits, symbols
constexpr int gridCellChars = 5;

// gridCharTable[mode][row][column][button]: button 0 triangle, 1 square, 2 cross, 3 circle;
// row 0 is the stick pushed up, column 0 pushed left; 0 is no character, 8 backspace.
extern const char gridCharTable[gridModes][3][3][gridCellChars];

namespace gridEngine {

// Loads the eight images once; a failure frees them all and leaves the engine without images.
void loadImages();
void unloadImages();
bool imagesLoaded();
void setTarget(SDL_Surface* surface);
void setPosition(int x, int y);
bool isDirty();
// Once per frame: the key code of the buttons pressed since the last read, or 0.
int readKey(SDL_Joystick* joystick);
void draw();

// Test seam: back to the state of a fresh process (frees the images).
void resetForTests();

}  // namespace gridEngine
