// The typing benchmark: types every phrase of a file through the real keyboards (simulated button
// states in, one frame at a time) into a real text line input with the real completion strip, and
// checks that the typed text equals the phrase. It prints, per keyboard, the button actions per
// character without and with the strip (completion and next-word prediction), the characters that
// cost the most, and words per minute from stated times per action; the last line is JSON.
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
#include "keyboards/onScreenKeyboard.h"
#include "keyboards/wordPredictor.h"
#include "platform/controller.h"
#include "platform/trace.h"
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
  int32_t onEnter() override { return index; }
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

// The planner of one keyboard: the cheapest frames for a character from the keyboard's state, and
// for taking a word of the strip. Its state follows what the frames do.
class keyboardModel {
 public:
  virtual ~keyboardModel() = default;
  // The frames for c; the model's state follows them.
  virtual std::optional<plan> typeCharacter(char c) = 0;
  virtual plan takeOffer(size_t which) = 0;
  virtual plan backspace() = 0;
  virtual std::unique_ptr<keyboardModel> copy() const = 0;
  // Cost of typing text from the current state, without changing it.
  int costOf(const std::string& text) const {
    const std::unique_ptr<keyboardModel> trial = copy();
    int total = 0;
    for (char c : text) {
      const auto p = trial->typeCharacter(c);
      total += p ? p->actions : 1000;
    }
    return total;
  }
};

class gridModel : public keyboardModel {
 public:
  std::optional<plan> typeCharacter(char c) override { return planFor(c); }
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
  std::optional<plan> planFor(char c) {
    std::optional<plan> best;
    int bestMode = 0, bestRow = 0, bestColumn = 0;
    for (int mode = 0; mode < gridModes; ++mode) {
      for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
          for (int face = 0; face < 4; ++face) {
            if (gridCharTable[mode][r][col][face] != c) continue;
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
  std::optional<plan> typeCharacter(char c) override { return planFor(c); }
  plan takeOffer(size_t which) override {
    static const int16_t flicks[4][2] = {{32767, 0}, {0, -32768}, {-32768, 0}, {0, 32767}};
    return {{{0, flicks[which][0], flicks[which][1]}, {0, 0, 0}}, 1};
  }
  plan backspace() override { return {{{bit(padButton::down)}, {0}}, 1}; }
  std::unique_ptr<keyboardModel> copy() const override { return std::make_unique<chordModel>(*this); }

 private:
  static constexpr padButton groups[groupCount] = {padButton::left, padButton::up, padButton::right,
                                                   padButton::square, padButton::triangle, padButton::circle};

  std::optional<plan> planFor(char c) {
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
        for (int second = 0; second < groupCount; ++second) {
          const int32_t key = chordTable[groupChord(first, second)][targetLayer];
          for (int slot : {0, 2}) {
            if (key <= 0 || key >= virtualKeyCount || asciiTable[key][slot] != c) continue;
            plan p;
            p.frames.push_back({bit(groups[first])});
            if (slot == 2) {
              // Shift: while the first press is held, up (or triangle when the first is up) adds it.
              const padButton extra = groups[first] == padButton::up ? padButton::triangle : padButton::up;
              p.frames.push_back({bit(groups[first]) | bit(extra)});
              p.actions += 1;
            }
            p.frames.push_back({0});
            p.frames.push_back({bit(groups[second])});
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
  std::map<char, std::pair<long, long>> perCharacter;  // actions, count (plain runs)
};

class typist {
 public:
  typist(benchInput& input, keyboardModel& model) : input(input), model(model) {}

  void run(const plan& p) {
    for (const padFrame& f : p.frames) {
      platform::setControllerState(f.buttons, f.x, f.y);
      input.handleInput(nullptr);
    }
  }

  // Types phrase; with the strip, takes a word whenever that costs fewer actions than typing on.
  bool type(const std::string& phrase, bool assisted, tally& counts) {
    input.setText(U"");
    run({{{0}, {0}}, 0});
    size_t i = 0;
    while (i < phrase.size()) {
      if (assisted && takeWordAt(phrase, i, counts)) continue;
      const auto p = model.typeCharacter(phrase[i]);
      if (!p) {
        std::fprintf(stderr, "typing: no key makes %c\n", phrase[i]);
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
  bool matches(const std::string& phrase, size_t length) {
    const std::u32string expected(phrase.begin(), phrase.begin() + static_cast<std::ptrdiff_t>(length));
    if (input.getText() == expected) return true;
    std::string got;
    for (char32_t c : input.getText()) got += static_cast<char>(c);
    std::fprintf(stderr, "typing: expected \"%s\", typed \"%s\"\n", phrase.substr(0, length).c_str(), got.c_str());
    return false;
  }

  // At i (inside a word or at its start after a space), takes the offer that completes the word
  // when it is cheaper; i moves past the word and its space.
  bool takeWordAt(const std::string& phrase, size_t& i, tally& counts) {
    size_t start = i;
    while (start > 0 && phrase[start - 1] != ' ') --start;
    size_t end = phrase.find(' ', i);
    const bool last = end == std::string::npos;
    if (last) end = phrase.size();
    if (end == i) return false;
    const std::string word = phrase.substr(start, end - start);
    const auto& offers = input.offers();
    for (size_t k = 0; k < offers.size(); ++k) {
      if (offers[k] != word) continue;
      const plan take = model.takeOffer(k);
      const int cost = take.actions + (last ? 1 : 0);
      const int typing = model.costOf(phrase.substr(i, end - i) + (last ? "" : " "));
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
  std::vector<std::string> phrases;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) phrases.push_back(line);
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
      for (const std::string& phrase : phrases) {
        if (!hands.type(phrase, withStrip, withStrip ? assisted : plain)) return 1;
      }
    }
    std::vector<std::pair<double, char>> worst;
    for (const auto& [c, sums] : plain.perCharacter) worst.emplace_back(static_cast<double>(sums.first) / static_cast<double>(sums.second), c);
    std::sort(worst.rbegin(), worst.rend());
    std::string worstText;
    for (size_t k = 0; k < worst.size() && k < 6; ++k) {
      char part[32];
      std::snprintf(part, sizeof part, "%s'%c' %.1f", k ? ", " : "", worst[k].second, worst[k].first);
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
