// The question about a gateway certificate that did not verify: a panel over the screen with the
// gateway, why the certificate did not verify and its SHA-256 fingerprint, and the choice to trust
// it or not. A certificate that differs from the one trusted before is shown as a warning.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "graphics/drawable.h"
#include "platform/padFrame.h"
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
  trustStep handleInput(const padFrame& pad);
  std::string keyHint() const { return "CROSS: trust this certificate · CIRCLE/SELECT: cancel"; }
  // The panel's text, line by line (for the trace and the tests).
  const std::string& text() const { return plainText; }

 private:
  textLayout layout{columns, rows};
  std::string plainText;
  bool drawn = false;
  // The buttons the form reacts to were all up in a frame since it appeared.
  bool released = false;
};
