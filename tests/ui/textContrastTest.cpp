// Every text colour the screens use reads against what it is drawn on: a contrast of at least
// 4.5:1 (relative luminance as the web's accessibility guidelines define it), with the
// backgrounds taken from the images the build puts in the plug-in folder.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gateway/bitlbee.h"
#include "gateway/presenceNote.h"
#include "ui/contactRow.h"
#include "ui/conversationPane.h"
#include "ui/keyHintLine.h"
#include "ui/linkBanner.h"

namespace {

// Colour channels as doubles in the range 0 to 255.
struct rgb {
  double r, g, b;
};

// Turns one 8-bit channel into linear light. Values up to 0.03928 are divided by 12.92; higher
// values are raised to the power 2.4.
double channel(double v) {
  v /= 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The weights sum to 1, so white has a luminance of 1 and black 0.
double luminance(const rgb& c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }

// The ratio is the same whichever colour is passed first. Black on white gives 1.05 / 0.05 = 21,
// the largest possible.
double contrast(const rgb& a, const rgb& b) {
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Text colours keep red in the top byte and alpha in the low byte. Alpha is dropped, so the text
// counts as fully opaque.
rgb ofTextColour(uint32_t rgba) { return {double(rgba >> 24), double((rgba >> 16) & 0xFF), double((rgba >> 8) & 0xFF)}; }

// The pixel at (x, y) of a plug-in image, with its alpha (0-255).
rgb pixelOf(const char* image, int x, int y, double* alpha) {
  // Reads the images from the plug-in folder the build fills, not from the source assets.
  const std::string path = std::string(WEMBO_PLUGIN_DIR) + "/pics/" + image;
  SDL_Surface* s = IMG_Load(path.c_str());
  EXPECT_NE(s, nullptr) << path;
  // A missing image records a failure and yields black, so the remaining pairings are still
  // checked.
  if (s == nullptr) return {0, 0, 0};
  SDL_LockSurface(s);
  Uint32 value = 0;
  // Finds the pixel from the row pitch and the bytes per pixel, then copies only that many bytes.
  // SDL_GetRGBA decodes them for the image's own format.
  const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  std::memcpy(&value, row, s->format->BytesPerPixel);
  Uint8 r = 0, g = 0, b = 0, a = 255;
  SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  if (alpha) *alpha = a;
  return {double(r), double(g), double(b)};
}

TEST(textContrastTest, everyTextColourHasAContrastOfAtLeast4_5AgainstItsBackground) {
  const rgb page = pixelOf("bg.png", 100, 100, nullptr);
  // A second sample lower in the same image stands for the strip behind the key hint and the
  // connection line.
  const rgb strip = pixelOf("bg.png", 100, 264, nullptr);
  double alpha = 0;
  const rgb barInk = pixelOf("selected.png", 20, 6, &alpha);
  const double a = alpha / 255.0;
  // The bar is blended over the page by its alpha, as ink × a + page × (1 − a). Alpha 255 gives
  // the pure ink; alpha 0 leaves the page.
  const rgb bar = {barInk.r * a + page.r * (1 - a), barInk.g * a + page.g * (1 - a), barInk.b * a + page.b * (1 - a)};
  struct pairing {
    const char* what;
    uint32_t colour;
    rgb background;
  };
  const std::vector<pairing> cases = {
      {"an available contact", contactColour::available, page},
      {"an away contact", contactColour::away, page},
      {"a contact that left", contactColour::left, page},
      {"a contact with unread messages", contactColour::unread, page},
      {"a stranger", contactColour::stranger, page},
      {"an available contact under the bar", contactColour::available, bar},
      {"an away contact under the bar", contactColour::away, bar},
      {"a contact that left under the bar", contactColour::left, bar},
      {"a contact with unread messages under the bar", contactColour::unread, bar},
      {"a stranger under the bar", contactColour::stranger, bar},
      {"the conversation's sign", conversationPane::signColour, page},
      {"the key hint in the strip", keyHintLine::colour, strip},
      {"the connection line in the strip", linkBanner::colour, strip},
      {"a presence line in a conversation", presenceColour, page},
      {"a refusal or an error in the status text", bitlbee::red, page},
      {"a contact's nick in a conversation", bitlbee::contactNickColour, page},
      {"the user's nick in a conversation", bitlbee::ownNickColour, page},
      {"the time and mark at the start of a row", bitlbee::stampColour, page},
  };
  // Each pairing is checked on its own and named when it fails.
  for (const pairing& c : cases) EXPECT_GE(contrast(ofTextColour(c.colour), c.background), 4.5) << c.what;
}

}  // namespace
