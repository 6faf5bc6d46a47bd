// Screen helpers for widget tests: the dummy-driver screen, solid test images and pixel reads.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// Starts the graphics once per test program (dummy video driver); true when the screen exists.
bool startTestScreen();
// Fills the whole screen with black.
void clearTestScreen();
// The colour at (x, y) of a surface (the screen by default) as 0xRRGGBB.
uint32_t pixelRgb(int x, int y, SDL_Surface* surface = nullptr);
// Writes a w x h PNG of one colour (0xRRGGBB) into a folder of this test process; returns its path.
std::string writeSolidPng(const std::string& name, int w, int h, uint32_t rgb);
