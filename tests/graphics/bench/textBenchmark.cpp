// Timings of the text path: laying out a message, and redrawing a full conversation area.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/font.h"
#include "graphics/fontLibrary.h"
#include "graphics/glyphCache.h"
#include "text/textConversions.h"
#include "graphics/textDrawing.h"
#include "graphics/textShaping.h"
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

// Clears the area and draws layout bottom-up, once per iteration; a cold run empties the glyph
// cache before each (outside the timing).
void timeRedraws(benchmark::State& state, const textLayout& layout, bool warm) {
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
  SDL_FreeSurface(surface);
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

// The memory the fonts (FreeType's heap, the emoji pictures' keys) and the glyph cache hold.
void reportMemory(benchmark::State& state) {
  state.counters["font heap KiB"] = static_cast<double>(fontLibraryBytes()) / 1024.0;
  state.counters["emoji keys KiB"] = static_cast<double>(emojiPictureFile().heldBytes()) / 1024.0;
  state.counters["glyph cache KiB"] = static_cast<double>(sharedGlyphCache().heldBytes()) / 1024.0;
  state.counters["glyphs cached"] = sharedGlyphCache().count();
  state.counters["shaped fonts"] = shapingFonts();
  state.counters["shaping tables KiB"] = static_cast<double>(shapingTableBytes()) / 1024.0;
}


// One text-area redraw: clear the surface, then draw 21 lines of 62 characters bottom-up.
void renderFullAreaBottomUp(benchmark::State& state, bool warm) {
  if (!loadFont(WEMBO_PLUGIN_DIR "/font.ttf")) {
    state.SkipWithError("no font");
    return;
  }
  const textLayout layout = fullConversation();
  timeRedraws(state, layout, warm);
  reportMemory(state);
}
BENCHMARK_CAPTURE(renderFullAreaBottomUp, warmCache, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderFullAreaBottomUp, coldCache, false)->Unit(benchmark::kMicrosecond);

// A screen of Chinese text: 21 lines of 31 characters from the sample of common characters, each
// a different one (651 in all, five times what the glyph cache holds), bottom-up as the
// conversation draws it. Reports the fonts' heap (main font and the CJK bitmap font open) and
// the glyph cache's entries.
void renderChineseScreen(benchmark::State& state, bool warm) {
  if (!loadFont(WEMBO_PLUGIN_DIR "/font.ttf")) {
    state.SkipWithError("no font");
    return;
  }
  std::ifstream file(WEMBO_SOURCE_DIR "/assets/samples/chinese-simplified.txt", std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  wideText text;
  for (char32_t c : fromUtf8(bytes.str())) {
    if (c >= 0x4E00 && c <= 0x9FFF) text.push_back(c);
  }
  if (text.size() < 21 * 31) {
    state.SkipWithError("no sample");
    return;
  }
  textLayout layout(62, 21);
  for (int line = 0; line < 21; ++line) layout.addText(text.substr(static_cast<size_t>(line) * 31, 31) + U"\n", 0x000000FF);
  timeRedraws(state, layout, warm);
  reportMemory(state);
}
BENCHMARK_CAPTURE(renderChineseScreen, cacheOf128, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderChineseScreen, coldCache, false)->Unit(benchmark::kMicrosecond);

// A screen of the lines of a sample file after the first, each line cut to the area's 62 cells:
// 21 lines of emoji pictures (31 different ones a line), or of Arabic and Hebrew text that is
// reordered and joined on every redraw.
void renderSampleScreen(benchmark::State& state, const char* sample) {
  if (!loadFont(WEMBO_PLUGIN_DIR "/font.ttf")) {
    state.SkipWithError("no font");
    return;
  }
  std::ifstream file(std::string(WEMBO_SOURCE_DIR "/assets/samples/") + sample, std::ios::binary);
  std::string line;
  std::vector<wideText> lines;
  while (std::getline(file, line)) lines.push_back(fromUtf8(line));
  if (lines.size() < 2) {
    state.SkipWithError("no sample");
    return;
  }
  textLayout layout(62, 21);
  for (int i = 0; i < 21; ++i) {
    const wideText& text = lines[1 + static_cast<size_t>(i) % (lines.size() - 1)];
    layout.addText(text.substr(0, charactersFitting(text, 62)) + U"\n", 0x000000FF);
  }
  timeRedraws(state, layout, true);
  reportMemory(state);
}
BENCHMARK_CAPTURE(renderSampleScreen, emoji, "emoji.txt")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderSampleScreen, arabic, "arabic.txt")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderSampleScreen, hebrew, "hebrew.txt")->Unit(benchmark::kMicrosecond);

// A screen of everyday text of a script: the first line of its sample file, repeated and wrapped
// into 21 lines of the area's 62 cells (for the Indic scripts: words with conjuncts, vowel signs
// before their consonant and marks above and below).
void renderEverydayScreen(benchmark::State& state, const char* sample) {
  if (!loadFont(WEMBO_PLUGIN_DIR "/font.ttf")) {
    state.SkipWithError("no font");
    return;
  }
  std::ifstream file(std::string(WEMBO_SOURCE_DIR "/assets/samples/") + sample, std::ios::binary);
  std::string line;
  std::getline(file, line);
  if (line.empty()) {
    state.SkipWithError("no sample");
    return;
  }
  textLayout layout(62, 21);
  while (layout.lines.size() < 22) layout.addText(fromUtf8(line) + U" ", 0x000000FF);
  timeRedraws(state, layout, true);
  reportMemory(state);
}
BENCHMARK_CAPTURE(renderEverydayScreen, devanagari, "devanagari.txt")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderEverydayScreen, tamil, "tamil.txt")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
