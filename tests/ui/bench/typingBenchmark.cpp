// The typing benchmark: types every phrase of a file through the real keyboards (simulated button
// states in, one frame at a time) into a real text line input with the real completion strip, and
// checks that the typed text equals the phrase. It prints, per keyboard, the button actions per
// character without and with the strip (completion and next-word prediction), the characters that
// cost the most, and words per minute from stated times per action; the last line is JSON. Phrases
// are UTF-8: an accented letter is typed as its plain letter and the steps to its variant.
//
// Run it in a folder that holds the word file words.dict and no words.user (bench/typing.sh does).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keyboards/chordDecoder.h"
#include "keyboards/chordKeyboard.h"
#include "keyboards/chordTables.h"
#include "keyboards/gridEngine.h"
#include "keyboards/gridKeyboard.h"
#include "keyboards/letterVariants.h"
#include "keyboards/onScreenKeyboard.h"
#include "keyboards/wordPredictor.h"
#include "platform/controller.h"
#include "platform/trace.h"
#include "text/textConversions.h"
#include "tests/support/screenKit.h"
#include "ui/textInputKit.h"
#include "ui/textLineInput.h"
#include "ui/windowManager.h"

namespace {

// Stated times: a practised user's button action, and the look at the strip before taking a word.
constexpr double secondsPerAction = 0.6;
constexpr double secondsPerLook = 0.4;
constexpr int16_t axisOf[3] = {-32768, 0, 32767};

class benchInput : public textLineInput {
 public:
  benchInput(windowManager& windows, textInputKit& kit) : textLineInput(windows, kit) { initInput(400, 0, 20, 0x000000FF); }
  windowName onEnter() override { return name; }
};

struct padFrame {
  uint32_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;
};

// One way to make a piece of text: the frames to hold and the actions they count as.
struct plan {
  std::vector<padFrame> frames;
  int actions = 0;
};

uint32_t bit(padButton button) { return buttonBit(button); }

// The plain character and the variant steps forward that make c (c itself and no step when it is
// plain).
std::pair<char32_t, size_t> variantSource(char32_t c) {
  for (char32_t plain = U'!'; plain <= U'~'; ++plain) {
    const size_t at = letterVariants::of(plain).find(c);
    if (at != std::u32string_view::npos) return {plain, at + 1};
  }
  return {c, 0};
}

// The planner of one keyboard: the cheapest frames for a character from the keyboard's state, and
// for taking a word of the strip. Its state follows what the frames do.
class keyboardModel {
 public:
  virtual ~keyboardModel() = default;
  // The frames for c; the model's state follows them.
  virtual std::optional<plan> typeCharacter(char32_t c) = 0;
  virtual plan takeOffer(size_t which) = 0;
  virtual plan backspace() = 0;
  virtual std::unique_ptr<keyboardModel> copy() const = 0;
  // Cost of typing text from the current state, without changing it.
  int costOf(const std::u32string& text) const {
    const std::unique_ptr<keyboardModel> trial = copy();
    int total = 0;
    for (char32_t c : text) {
      const auto p = trial->typeCharacter(c);
      total += p ? p->actions : 1000;
    }
    return total;
  }
};

class gridModel : public keyboardModel {
 public:
  // An accented letter: its plain letter, then R held (already, for a capital) and up once a step
  // forward, or down once a step back, whichever is fewer.
  std::optional<plan> typeCharacter(char32_t c) override {
    const auto [plain, forward] = variantSource(c);
    const size_t backward = letterVariants::of(plain).size() + 1 - forward;
    const size_t steps = std::min(forward, backward);
    const padButton way = forward <= backward ? padButton::up : padButton::down;
    std::optional<plan> p = planFor(plain);
    if (!p || steps == 0) return p;
    const int16_t x = axisOf[column], y = axisOf[row];
    const uint32_t r = bit(padButton::r);
    p->frames.pop_back();
    if ((p->frames.back().buttons & r) == 0) {
      p->frames.push_back({r, x, y});
      p->actions += 1;
    }
    for (size_t step = 0; step < steps; ++step) {
      p->frames.push_back({r | bit(way), x, y});
      p->frames.push_back({r, x, y});
      p->actions += 1;
    }
    p->frames.push_back({0, x, y});
    return p;
  }
  plan takeOffer(size_t which) override {
    const int16_t x = axisOf[column], y = axisOf[row];
    const uint32_t r = bit(padButton::r);
    if (which == 0) return {{{r, x, y}, {0, x, y}}, 1};
    const uint32_t side = bit(which == 1 ? padButton::left : padButton::right);
    return {{{r, x, y}, {r | side, x, y}, {r, x, y}, {0, x, y}}, 2};
  }
  plan backspace() override {
    const int16_t x = axisOf[column], y = axisOf[row];
    return {{{bit(padButton::up), x, y}, {0, x, y}}, 1};
  }
  std::unique_ptr<keyboardModel> copy() const override { return std::make_unique<gridModel>(*this); }

 private:
  // Modes in order of preference: letters, capitals (R held), digits (after L), symbols (L and R).
  std::optional<plan> planFor(char32_t c) {
    std::optional<plan> best;
    int bestMode = 0, bestRow = 0, bestColumn = 0;
    for (int mode = 0; mode < gridModes; ++mode) {
      for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
          for (int face = 0; face < 4; ++face) {
            if (static_cast<unsigned char>(gridCharTable[mode][r][col][face]) != c) continue;
            plan p = framesFor(mode, r, col, face);
            if (!best || p.actions < best->actions) {
              best = p;
              bestMode = mode, bestRow = r, bestColumn = col;
            }
          }
        }
      }
    }
    if (best) {
      numbers = bestMode / 2;
      row = bestRow;
      column = bestColumn;
    }
    return best;
  }
  plan framesFor(int mode, int r, int col, int face) const {
    static const padButton faces[4] = {padButton::triangle, padButton::square, padButton::cross, padButton::circle};
    plan p;
    const int16_t x = axisOf[col], y = axisOf[r];
    if (mode / 2 != numbers) {
      p.frames.push_back({bit(padButton::l), axisOf[column], axisOf[row]});
      p.frames.push_back({0, axisOf[column], axisOf[row]});
      p.actions += 1;
    }
    const uint32_t shift = (mode % 2) ? bit(padButton::r) : 0;
    if (r != row || col != column) p.actions += 1;
    if (shift) p.actions += 1;
    p.frames.push_back({shift, x, y});
    p.frames.push_back({shift | bit(faces[face]), x, y});
    p.frames.push_back({0, x, y});
    p.actions += 1;
    return p;
  }

  int column = 1, row = 1, numbers = 0;
};

class chordModel : public keyboardModel {
 public:
  std::optional<plan> typeCharacter(char32_t c) override { return planFor(c); }
  plan takeOffer(size_t which) override {
    static const int16_t flicks[4][2] = {{32767, 0}, {0, -32768}, {-32768, 0}, {0, 32767}};
    return {{{0, flicks[which][0], flicks[which][1]}, {0, 0, 0}}, 1};
  }
  plan backspace() override { return {{{bit(padButton::down)}, {0}}, 1}; }
  std::unique_ptr<keyboardModel> copy() const override { return std::make_unique<chordModel>(*this); }

 private:
  static constexpr padButton groups[groupCount] = {padButton::left, padButton::up, padButton::right,
                                                   padButton::square, padButton::triangle, padButton::circle};

  // An accented letter: while the first press is held, a tap of circle (right when the first is
  // circle) per variant step.
  std::optional<plan> planFor(char32_t wanted) {
    const auto [c, steps] = variantSource(wanted);
    std::optional<plan> best;
    int bestLayer = 0;
    auto consider = [&](plan p, int targetLayer) {
      if (!best || p.actions < best->actions) {
        best = std::move(p);
        bestLayer = targetLayer;
      }
    };
    for (int targetLayer = 0; targetLayer < 2; ++targetLayer) {
      if (c == ' ') {
        consider(withLayer(targetLayer, {{{bit(padButton::cross)}, {0}}, 1}), targetLayer);
        continue;
      }
      for (int first = 0; first < groupCount; ++first) {
        // The seventh second press is cross (down makes the same chord).
        for (int second = 0; second <= groupCount; ++second) {
          const int chord = second < groupCount ? groupChord(first, second) : toggleChord(first);
          const uint32_t secondButton = second < groupCount ? bit(groups[second]) : bit(padButton::cross);
          const int32_t key = chordTable[chord][targetLayer];
          for (int slot : {0, 2}) {
            if (key <= 0 || key >= virtualKeyCount || static_cast<char32_t>(asciiTable[key][slot]) != c) continue;
            plan p;
            const uint32_t held = bit(groups[first]);
            p.frames.push_back({held});
            if (slot == 2) {
              // Shift: while the first press is held, up (or triangle when the first is up) adds it.
              const padButton extra = groups[first] == padButton::up ? padButton::triangle : padButton::up;
              p.frames.push_back({held | bit(extra)});
              p.frames.push_back({held});
              p.actions += 1;
            }
            const padButton accent = groups[first] == padButton::circle ? padButton::right : padButton::circle;
            for (size_t step = 0; step < steps; ++step) {
              p.frames.push_back({held | bit(accent)});
              p.frames.push_back({held});
              p.actions += 1;
            }
            p.frames.push_back({0});
            p.frames.push_back({secondButton});
            p.frames.push_back({0});
            p.actions += 2;
            consider(withLayer(targetLayer, p), targetLayer);
          }
        }
      }
    }
    if (best) layer = bestLayer;
    return best;
  }
  // The digits layer is toggled by d-pad left held with d-pad down; the same again goes back.
  plan withLayer(int targetLayer, plan p) const {
    if (targetLayer == layer) return p;
    plan toggled{{{bit(padButton::left)}, {bit(padButton::left) | bit(padButton::down)}, {0}}, 2};
    toggled.frames.insert(toggled.frames.end(), p.frames.begin(), p.frames.end());
    toggled.actions += p.actions;
    return toggled;
  }

  int layer = 0;
};

struct tally {
  long characters = 0;
  long actions = 0;
  long looks = 0;
  std::map<char32_t, std::pair<long, long>> perCharacter;  // actions, count (plain runs)
};

class typist {
 public:
  typist(benchInput& input, keyboardModel& model) : input(input), model(model) {}

  void run(const plan& p) {
    for (const padFrame& f : p.frames) {
      platform::setControllerState(f.buttons, f.x, f.y);
      input.handleInput(platform::readPadFrame());
    }
  }

  // Types phrase; with the strip, takes a word whenever that costs fewer actions than typing on.
  bool type(const std::u32string& phrase, bool assisted, tally& counts) {
    input.setText(U"");
    run({{{0}, {0}}, 0});
    size_t i = 0;
    while (i < phrase.size()) {
      if (assisted && takeWordAt(phrase, i, counts)) continue;
      const auto p = model.typeCharacter(phrase[i]);
      if (!p) {
        std::fprintf(stderr, "typing: no key makes %s\n", toUtf8(phrase.substr(i, 1)).c_str());
        return false;
      }
      run(*p);
      counts.actions += p->actions;
      if (!assisted) {
        counts.perCharacter[phrase[i]].first += p->actions;
        counts.perCharacter[phrase[i]].second += 1;
      }
      ++i;
      if (!matches(phrase, i)) return false;
    }
    counts.characters += static_cast<long>(phrase.size());
    return true;
  }

 private:
  bool matches(const std::u32string& phrase, size_t length) {
    if (input.getText() == phrase.substr(0, length)) return true;
    std::fprintf(stderr, "typing: expected \"%s\", typed \"%s\"\n", toUtf8(phrase.substr(0, length)).c_str(),
                 toUtf8(input.getText()).c_str());
    return false;
  }

  // At i (inside a word or at its start after a space), takes the offer that completes the word
  // when it is cheaper; i moves past the word and its space.
  bool takeWordAt(const std::u32string& phrase, size_t& i, tally& counts) {
    size_t start = i;
    while (start > 0 && phrase[start - 1] != ' ') --start;
    size_t end = phrase.find(U' ', i);
    const bool last = end == std::u32string::npos;
    if (last) end = phrase.size();
    if (end == i) return false;
    const std::string word = toUtf8(phrase.substr(start, end - start));
    const auto& offers = input.offers();
    for (size_t k = 0; k < offers.size(); ++k) {
      if (offers[k] != word) continue;
      const plan take = model.takeOffer(k);
      const int cost = take.actions + (last ? 1 : 0);
      const int typing = model.costOf(phrase.substr(i, end - i) + (last ? U"" : U" "));
      if (cost >= typing) return false;
      run(take);
      counts.actions += take.actions;
      counts.looks += 1;
      if (last) {
        const plan back = model.backspace();
        run(back);
        counts.actions += back.actions;
      }
      i = last ? end : end + 1;
      return matches(phrase, i);
    }
    return false;
  }

  benchInput& input;
  keyboardModel& model;
};

double wordsPerMinute(const tally& t) {
  const double seconds = static_cast<double>(t.actions) * secondsPerAction + static_cast<double>(t.looks) * secondsPerLook;
  return seconds > 0 ? static_cast<double>(t.characters) / 5.0 / (seconds / 60.0) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PHRASE_FILE\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1]);
  std::vector<std::u32string> phrases;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) phrases.push_back(fromUtf8(line));
  }
  if (phrases.empty()) {
    std::fprintf(stderr, "typing: no phrases in %s\n", argv[1]);
    return 2;
  }
  if (!startTestScreen()) return 1;
  const platform::traceMute quiet;
  windowManager windows;
  textInputKit kit(std::make_unique<gridKeyboard>(), keyboardKind::grid);
  if (kit.predictor() == nullptr) {
    std::fprintf(stderr, "typing: no word file ./words.dict\n");
    return 1;
  }
  std::printf("phrases: %zu from %s; %.1f s per action, %.1f s per look at the strip\n", phrases.size(), argv[1],
              secondsPerAction, secondsPerLook);
  std::string json = "{";
  for (const keyboardKind kind : {keyboardKind::grid, keyboardKind::chord}) {
    const char* name = kind == keyboardKind::grid ? "grid" : "chord";
    tally plain, assisted;
    for (const bool withStrip : {false, true}) {
      if (kind == keyboardKind::grid) {
        kit.setKeyboard(std::make_unique<gridKeyboard>(), kind);
      } else {
        kit.setKeyboard(std::make_unique<chordKeyboard>(), kind);
      }
      benchInput input(windows, kit);
      input.show();
      std::unique_ptr<keyboardModel> model;
      if (kind == keyboardKind::grid) {
        model = std::make_unique<gridModel>();
      } else {
        model = std::make_unique<chordModel>();
      }
      typist hands(input, *model);
      for (const std::u32string& phrase : phrases) {
        if (!hands.type(phrase, withStrip, withStrip ? assisted : plain)) return 1;
      }
    }
    std::vector<std::pair<double, char32_t>> worst;
    for (const auto& [c, sums] : plain.perCharacter) worst.emplace_back(static_cast<double>(sums.first) / static_cast<double>(sums.second), c);
    std::sort(worst.rbegin(), worst.rend());
    std::string worstText;
    for (size_t k = 0; k < worst.size() && k < 6; ++k) {
      char part[32];
      std::snprintf(part, sizeof part, "%s'%s' %.1f", k ? ", " : "", toUtf8(std::u32string(1, worst[k].second)).c_str(),
                    worst[k].first);
      worstText += part;
    }
    const double a = static_cast<double>(plain.actions) / static_cast<double>(plain.characters);
    const double b = static_cast<double>(assisted.actions) / static_cast<double>(assisted.characters);
    std::printf("%-5s plain %.3f actions/char (%.1f wpm); with the strip %.3f actions/char (%.1f wpm, %ld words taken); "
                "costliest: %s\n",
                name, a, wordsPerMinute(plain), b, wordsPerMinute(assisted), assisted.looks, worstText.c_str());
    char part[96];
    std::snprintf(part, sizeof part, "%s\"%s\": {\"plain\": %.3f, \"assisted\": %.3f}", kind == keyboardKind::grid ? "" : ", ",
                  name, a, b);
    json += part;
  }
  platform::clearControllerState();
  std::printf("%s}\n", json.c_str());
  return 0;
}
