// The key hint in the status strip at the bottom of the screen: what select, start and the
// keyboard's main keys do on the current window. It gives way to the red connection line, which
// shares the strip.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/drawable.h"
#include "text/textLayout.h"

class accountsStatus;
class linkBanner;

class keyHintLine : public drawable {
 public:
  static constexpr int32_t columns = 60;
  static constexpr uint32_t colour = 0x4A5160FF;

  // banner (may be null) is the connection line: while it shows a text, the hint is not drawn.
  explicit keyHintLine(const linkBanner* banner);
  ~keyHintLine() override = default;

  // A hint changes only with the current window, whose switch redraws the whole screen anyway;
  // asking for a redraw of its own would add a refresh to the trace.
  bool needsRedraw() override { return false; }
  // Its own rectangle when its text changed or the connection line came or went since it drew
  // (the line hides it); nothing otherwise.
  SDL_Rect changedArea() override;
  void draw() override;

  // While the accounts panel shows its note in the strip, the hint is not drawn either.
  void giveWayTo(const accountsStatus* status) { accountsNote = status; }
  // Replaces the text (UTF-8; what passes columns is not shown); empty shows nothing.
  void setHint(const std::string& text);
  const std::string& shownHint() const { return hint; }

 private:
  const linkBanner* banner;
  const accountsStatus* accountsNote = nullptr;
  std::string hint;
  textLayout line{columns, 1};
  bool rendered = false;
  // Whether the connection line hid the hint when it last drew.
  bool hiddenWhenDrawn = false;

  bool hidden() const;
};
