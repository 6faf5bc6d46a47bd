// Something on the screen: an SDL surface (owned), the part of it that is drawn, and where.
#pragma once

#include <SDL.h>

class drawable {
 public:
  // No surface; the derived class sets the surface and the rectangles.
  drawable();
  // Loads the image at path (IMG_Load). On failure: trace "Unable to load image!", no surface.
  explicit drawable(const char* path);
  virtual ~drawable();
  drawable(const drawable&) = delete;
  drawable& operator=(const drawable&) = delete;

  // Whether a refresh is due for this drawable: an idle frame, where none is, draws nothing.
  virtual bool needsRedraw();
  // The part of the screen the next refresh's draw of this drawable may change; asked of every
  // entry when a refresh is due. By default the whole screen when it needs a redraw, nothing
  // otherwise; a drawable that knows where it draws says so, and the refresh then draws only there
  // (a line for the shown conversation: about a fifth less work than a whole screen).
  virtual SDL_Rect changedArea();
  // True when the redraw that needsRedraw just asked for shows nothing new but a cursor blink;
  // such a refresh draws as usual but leaves the trace alone.
  virtual bool onlyBlinks();
  // Blits source of the surface to the screen at destination (nothing without a surface).
  virtual void draw();

  void setPosition(Sint16 x, Sint16 y);
  // Where draw puts the source rectangle on the screen.
  SDL_Rect placedArea() const;

  SDL_Rect source{0, 0, 0, 0};
  SDL_Surface* surface = nullptr;
  SDL_Rect destination{0, 0, 0, 0};
};
