// The key hint: one line of text rendered into its own surface when it changes, drawn without a
// trace line on every refresh while the connection line is silent.
#include "ui/keyHintLine.h"

#include "graphics/textDrawing.h"
#include "graphics/textSurface.h"
#include "text/textConversions.h"
#include "ui/accountsStatus.h"
#include "ui/linkBanner.h"

keyHintLine::keyHintLine(const linkBanner* banner) : banner(banner) {
  surface = createTextSurface(columns * 6, 13, "key hint");
  if (surface != nullptr) source = {0, 0, static_cast<Uint16>(surface->w), static_cast<Uint16>(surface->h)};
}

void keyHintLine::setHint(const std::string& text) {
  if (text == hint) return;
  hint = text;
  rendered = false;
}

bool keyHintLine::hidden() const {
  return (banner != nullptr && !banner->shownText().empty()) ||
         (accountsNote != nullptr && !accountsNote->shownNote().empty());
}

SDL_Rect keyHintLine::changedArea() {
  return !rendered || hidden() != hiddenWhenDrawn ? placedArea() : SDL_Rect{0, 0, 0, 0};
}

void keyHintLine::draw() {
  hiddenWhenDrawn = hidden();
  if (hiddenWhenDrawn) return;
  if (!rendered) {
    clearTextSurface(surface);
    line.clear();
    wideText shown = fromUtf8(hint);
    if (shown.size() > static_cast<size_t>(columns)) shown.resize(static_cast<size_t>(columns));
    if (!shown.empty()) line.addText(shown, colour);
    if (surface != nullptr) drawTextLayout(line, surface, true, 0);
    rendered = true;
  }
  drawable::draw();
}
