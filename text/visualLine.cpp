// Reordering and Arabic joining of laid-out lines through FriBidi.
#include "text/visualLine.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

#include "text/cellWidth.h"

namespace {

// What fribidi leaves where a ligature took in the letter after it.
constexpr char32_t ligatureFill = FRIBIDI_CHAR_FILL;

bool isLamAlef(char32_t c) { return c >= 0xFEF5 && c <= 0xFEFC; }

// A character the drawing has no glyph for is drawn as a box in two cells.
bool hasNoGlyph(char32_t c) { return unicodeCells(c) == 1 && characterCells(c) == 2; }

// The buffers of one reordering, kept from call to call: a line costs no allocation once they
// have grown to the longest line.
struct bidiScratch {
  std::vector<FriBidiChar> logical;
  std::vector<FriBidiChar> shaped;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  std::vector<FriBidiArabicProp> joining;
  std::vector<FriBidiStrIndex> order;  // the logical index of each visual place
  std::vector<FriBidiStrIndex> place;  // the visual place of each logical index

  void resize(size_t size) {
    order.resize(size);
    place.resize(size);
    logical.resize(size);
    shaped.resize(size);
    types.resize(size);
    brackets.resize(size);
    levels.resize(size);
    joining.resize(size);
  }
};

bidiScratch& scratch() {
  static bidiScratch buffers;
  return buffers;
}

// Puts back the plain letters of joined forms the fonts cannot draw, and the letter a ligature
// that was put back had taken in.
void keepDrawableForms(bidiScratch& s) {
  const size_t size = s.shaped.size();
  for (size_t i = 0; i < size; ++i) {
    if (s.shaped[i] != s.logical[i] && s.shaped[i] != ligatureFill && hasNoGlyph(s.shaped[i])) {
      s.shaped[i] = s.logical[i];
    }
  }
  for (size_t i = 0; i < size; ++i) {
    if (s.shaped[i] != ligatureFill || s.logical[i] == ligatureFill) continue;
    const bool ligatureBefore = i > 0 && isLamAlef(s.shaped[i - 1]);
    const bool ligatureAfter = i + 1 < size && isLamAlef(s.shaped[i + 1]);
    if (!ligatureBefore && !ligatureAfter) s.shaped[i] = s.logical[i];
  }
}

// An emoji sequence is one picture: where a right-to-left stretch turned it round, its characters
// go back in their own order (they all get the same level, so they stay side by side).
void keepEmojiSequences(bidiScratch& s, std::u32string_view logical) {
  const size_t size = logical.size();
  for (size_t v = 0; v < size; ++v) s.place[static_cast<size_t>(s.order[v])] = static_cast<FriBidiStrIndex>(v);
  for (size_t i = 0; i < size;) {
    const size_t end = emojiSequenceEnd(logical, i);
    if (end > i + 1) {
      const auto [low, high] = std::minmax_element(s.place.begin() + static_cast<ptrdiff_t>(i),
                                                   s.place.begin() + static_cast<ptrdiff_t>(end));
      const auto first = static_cast<size_t>(*low);
      if (static_cast<size_t>(*high) - first == end - i - 1) {
        std::copy(logical.begin() + static_cast<ptrdiff_t>(i), logical.begin() + static_cast<ptrdiff_t>(end),
                  s.shaped.begin() + static_cast<ptrdiff_t>(first));
      }
    }
    i = end;
  }
}

}  // namespace

void visualText(std::u32string_view logical, textDirection direction, wideText& shown) {
  shown.clear();
  const auto size = static_cast<FriBidiStrIndex>(logical.size());
  if (size <= 0 || static_cast<size_t>(size) != logical.size()) {
    shown.assign(logical);
    return;
  }
  bidiScratch& s = scratch();
  s.resize(logical.size());
  s.logical.assign(logical.begin(), logical.end());
  fribidi_get_bidi_types(s.logical.data(), size, s.types.data());
  fribidi_get_bracket_types(s.logical.data(), size, s.types.data(), s.brackets.data());
  FriBidiParType base = direction == textDirection::rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  if (fribidi_get_par_embedding_levels_ex(s.types.data(), s.brackets.data(), size, &base, s.levels.data()) == 0) {
    shown.assign(logical);
    return;
  }
  fribidi_get_joining_types(s.logical.data(), size, s.joining.data());
  fribidi_join_arabic(s.types.data(), size, s.levels.data(), s.joining.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  s.shaped = s.logical;
  fribidi_shape(flags, s.levels.data(), size, s.joining.data(), s.shaped.data());
  keepDrawableForms(s);
  for (FriBidiStrIndex i = 0; i < size; ++i) s.order[static_cast<size_t>(i)] = i;
  if (fribidi_reorder_line(flags, s.types.data(), size, 0, base, s.levels.data(), s.shaped.data(), s.order.data()) == 0) {
    shown.assign(logical);
    return;
  }
  keepEmojiSequences(s, logical);
  shown.reserve(logical.size());
  for (FriBidiChar c : s.shaped) {
    if (c != ligatureFill) shown.push_back(static_cast<char32_t>(c));
  }
}

const textLine& visualLine(const textLine& line) {
  bool any = false;
  for (const textRun& run : line.runs) any = any || run.apart;
  if (!any) return line;
  static textLine shown;
  shown.total = line.total;
  shown.serial = line.serial;
  shown.runs.resize(line.runs.size());
  for (size_t i = 0; i < line.runs.size(); ++i) {
    const textRun& run = line.runs[i];
    textRun& out = shown.runs[i];
    out.colour = run.colour;
    out.direction = run.direction;
    out.apart = run.apart;
    if (run.apart) {
      visualText(run.text, run.direction, out.text);
    } else {
      out.text.assign(run.text);
    }
  }
  return shown;
}
