// The completion strip: one row above a text input that lists the words on offer, each after the
// key that takes it on the keyboard in use.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "graphics/drawable.h"
#include "keyboards/keyboardChoice.h"
#include "text/textLayout.h"

class completionStrip : public drawable {
 public:
  static constexpr int rowHeight = 13;

  // columns character cells wide, its top-left corner at x, y.
  completionStrip(int columns, int x, int y);
  // Lays out offers with the keys of kind; nothing is drawn while there are none.
  void setOffers(const std::vector<std::string>& offers, keyboardKind kind);
  bool empty() const { return shownOffers.empty(); }
  // The screen rows it covers.
  SDL_Rect area() const;
  // Fills its row and draws the offers over it (nothing when empty).
  void draw() override;

 private:
  std::vector<std::string> shownOffers;
  keyboardKind shownKind = keyboardKind::grid;
  textLayout layout;
};
