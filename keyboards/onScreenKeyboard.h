// The interface every on-screen keyboard offers to the text inputs, and the key codes it returns.
#pragma once

#include "platform/padFrame.h"

// Codes returned by readKey besides characters (8 backspace, 10/13 enter, from 32 up a Unicode
// character).
constexpr int keyNone = 0;
constexpr int keyCursorLeft = 1;
constexpr int keyCursorRight = 2;
constexpr int keySelect = 3;
constexpr int keyStart = 4;
// Take the completion strip's first, second, third or fourth word (below zero: every code from 5
// up that is not named here is a character).
constexpr int keyOfferFirst = -1;
constexpr int keyOfferSecond = -2;
constexpr int keyOfferThird = -3;
constexpr int keyOfferFourth = -4;
// Turn the character before the cursor into its next variant (an accented letter, say).
constexpr int keyNextVariant = -5;
// The same backwards (from a plain letter: its last variant).
constexpr int keyPreviousVariant = -6;
constexpr int keyBackspace = 8;
constexpr int keyLineFeed = 10;
constexpr int keyCarriageReturn = 13;

class onScreenKeyboard {
 public:
  // Takes this frame of the controller and returns one key code (keyNone when nothing was typed).
  virtual int readKey(const padFrame& pad) = 0;
  // Places the keyboard's top-left corner, in screen pixels.
  virtual void setPosition(const int& x, const int& y) = 0;
  virtual bool needsRedraw() = 0;
  // Paints onto the screen surface, over the text input that owns the focus.
  virtual void draw() = 0;
  // Whether draw paints nothing at all (and painted nothing the last time); false when unsure.
  virtual bool drawsNothing() const { return false; }
  // The owning text input has just become the one in use.
  virtual void activate() = 0;
  virtual ~onScreenKeyboard() = default;
};
