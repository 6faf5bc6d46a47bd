// Something on the screen: an SDL surface (owned), the part of it that is drawn, and where.
#pragma once

#include <SDL.h>

// Pixels of the screen that a refresh may move instead of drawing: every row of area takes the
// row up rows below it. Nothing when up is 0.
struct screenScroll {
  SDL_Rect area{0, 0, 0, 0};
  int up = 0;
};

// Whether the two rectangles share a pixel.
bool rectsOverlap(const SDL_Rect& a, const SDL_Rect& b);

class drawable {
 public:
  // No surface; the derived class sets the surface and the rectangles.
  drawable();
  // Loads the image at path (IMG_Load). On failure: trace "Unable to load image!", no surface.
  explicit drawable(const char* path);
  virtual ~drawable();
  drawable(const drawable&) = delete;
  drawable& operator=(const drawable&) = delete;

  virtual bool needsRedraw();
  // The part of the screen the next refresh's draw of this drawable may change; asked of every
  // entry when a refresh is due. By default the whole screen when it needs a redraw, nothing
  // otherwise; a drawable that knows where it draws says so, and the refresh then draws only there.
  virtual SDL_Rect changedArea();
  // True when the redraw that needsRedraw just asked for shows nothing new but a cursor blink;
  // such a refresh draws as usual but leaves the trace alone.
  virtual bool onlyBlinks();
  // Blits source of the surface to the screen at destination (nothing without a surface).
  virtual void draw();
  // Asked of every entry before a refresh that is not of the whole screen: a drawable whose next
  // draw would leave on the screen only the pixels it left there before, moved up, apart from
  // the rows changedArea() names once scrollTaken() was called, says which. Nothing by default.
  virtual screenScroll offerScroll();
  // The refresh moved the pixels this entry offered to have moved.
  virtual void scrollTaken();
  // Whether what the next draw of this entry puts inside r (and what it put there last) is the same
  // in every pixel row of r; drawing nothing there counts. By default: the placed area misses r.
  // An entry that draws outside its placed area answers for itself.
  virtual bool keepsRowsAlikeIn(const SDL_Rect& r);

  void setPosition(Sint16 x, Sint16 y);
  // Where draw puts the source rectangle on the screen.
  SDL_Rect placedArea() const;

  SDL_Rect source{0, 0, 0, 0};
  SDL_Surface* surface = nullptr;
  SDL_Rect destination{0, 0, 0, 0};
};
