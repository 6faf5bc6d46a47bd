// Timings of the text path: laying out a message, and redrawing a full conversation area.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>

#include "graphics/font.h"
#include "graphics/glyphCache.h"
#include "text/textConversions.h"
#include "graphics/textDrawing.h"
#include "text/textLayout.h"

namespace {

// 62 columns of chat text: "nick: " and 56 more, with a few non-ASCII characters.
const wideText message = fromUtf8("alice: the café opens at 9, bring 5 € and don’t be late!!! ok?");

textLayout fullConversation() {
  textLayout layout(62, 21);
  for (int i = 0; i < 42; ++i) layout.addText(message + U"\n", i % 2 ? 0x000000FF : 0xC00000FF);
  return layout;
}

void clearToTransparent(SDL_Surface* s) {
  auto* p = static_cast<uint32_t*>(s->pixels);
  for (int i = 0; i < s->w * s->h; ++i) p[i] = 0xFFFFFF00;
}

SDL_Surface* conversationSurface() {
  return SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, 62 * 6, 21 * 10 + 3, 32, 0xFF000000, 0x00FF0000,
                              0x0000FF00, 0x000000FF);
}

void addMessageToConversation(benchmark::State& state) {
  textLayout layout = fullConversation();
  for (auto _ : state) {
    layout.addText(message, 0x000000FF);
    layout.addText(U"\n", 0x000000FF);
    benchmark::DoNotOptimize(layout.lines.back());
  }
}
BENCHMARK(addMessageToConversation);

// One text-area redraw: clear the surface, then draw 21 lines of 62 characters bottom-up.
void renderFullAreaBottomUp(benchmark::State& state, bool warm) {
  if (!loadFont(WEMBO_PLUGIN_DIR "/font.ttf")) {
    state.SkipWithError("no font");
    return;
  }
  const textLayout layout = fullConversation();
  SDL_Surface* surface = conversationSurface();
  drawTextLayout(layout, surface, false, 0);
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      sharedGlyphCache().clear();
      state.ResumeTiming();
    }
    clearToTransparent(surface);
    drawTextLayout(layout, surface, false, 0);
    benchmark::DoNotOptimize(surface->pixels);
  }
  state.counters["glyphs cached"] = sharedGlyphCache().count();
  SDL_FreeSurface(surface);
}
BENCHMARK_CAPTURE(renderFullAreaBottomUp, warmCache, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderFullAreaBottomUp, coldCache, false)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
