// A line of text rendered into a temporary surface and copied onto the screen.
#include "ui/oneLineText.h"

#include "graphics/renderList.h"
#include "graphics/surfaceBlit.h"
#include "graphics/textDrawing.h"
#include "graphics/textSurface.h"
#include "text/textConversions.h"

void drawOneLine(textLayout& line, const std::string& text, int x, int y, int columns, uint32_t colour) {
  constexpr int cellWidth = 6, cellHeight = 10;
  if (text.empty() || columns <= 0 || screenSurface == nullptr) return;
  // Makes and frees a surface on every call, columns cells of 6 pixels wide and 13 high: columns
  // 40 gives 240 by 13.
  SDL_Surface* surface = createTextSurface(columns * cellWidth, cellHeight + 3, "text line");
  if (surface == nullptr) return;
  wideText shown = fromUtf8(text);
  // Cuts by characters after the UTF-8 conversion, not by bytes: with columns 40, a 50-character
  // text keeps its first 40.
  if (shown.size() > static_cast<size_t>(columns)) shown.resize(static_cast<size_t>(columns));
  line.clear();
  line.addText(shown, colour);
  drawTextLayout(line, surface, true, 0);
  SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  blitSurface(surface, nullptr, screenSurface, &at);
  SDL_FreeSurface(surface);
}
