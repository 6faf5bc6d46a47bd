// The question about a gateway certificate that did not verify: a panel over the screen with the
// gateway, why the certificate did not verify and its SHA-256 fingerprint, and the choice to trust
// it or not. A certificate that differs from the one trusted before is shown as a warning.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "graphics/drawable.h"
#include "text/textLayout.h"
#include "tls/certificateQuestion.h"

enum class trustStep {
  deciding,   // nothing chosen yet
  trusted,    // cross: trust this certificate for this gateway
  cancelled,  // circle or select: do not
};

class trustForm : public drawable {
 public:
  static constexpr int32_t columns = 64;
  static constexpr int32_t rows = 15;
  static constexpr uint32_t textColour = 0x000000FF;
  static constexpr uint32_t warningColour = 0xC00000FF;

  // gateway names it ("ircs://host:6697").
  trustForm(const certificateQuestion& question, const std::string& gateway);
  ~trustForm() override = default;

  bool needsRedraw() override { return !drawn; }
  SDL_Rect changedArea() override { return drawn ? SDL_Rect{0, 0, 0, 0} : placedArea(); }
  void draw() override;

  // Acts on a button going down; buttons held when the form appeared count once released.
  trustStep handleInput(SDL_Joystick* joystick);
  std::string keyHint() const { return "CROSS: trust this certificate · CIRCLE/SELECT: cancel"; }
  // The panel's text, line by line (for the trace and the tests).
  const std::string& text() const { return plainText; }

 private:
  textLayout layout{columns, rows};
  std::string plainText;
  bool drawn = false;
  // The buttons the form reacts to, one bit each, held the frame before; all must be up once first.
  uint32_t heldBefore = 0;
  bool released = false;
};
