// Reading and stepping through a controller script. Words and lines are cut by hand: a string
// stream would set up the C++ locale machinery, which costs the process half a megabyte of
// library pages for a few lines of script.
#include "platform/controllerScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace platform {
namespace {

bool parseNumber(const std::string& text, long long low, long long high, long long* value) {
  long long parsed = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  if (ec != std::errc() || ptr != end || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

// Screenshot names stay inside the screenshot folder: a plain file name ending in ".png".
bool validShotName(const std::string& name) {
  if (name.size() <= 4 || name.size() > controllerScript::maxShotName || name[0] == '.') return false;
  if (name.compare(name.size() - 4, 4, ".png") != 0) return false;
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

// The blanks that separate words: space, tab, line feed, vertical tab, form feed, carriage return.
bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Takes the next word (a run of non-blanks) off the front of rest; false when only blanks are left.
bool nextWord(std::string_view& rest, std::string& word) {
  size_t start = 0;
  while (start < rest.size() && blank(rest[start])) ++start;
  size_t end = start;
  while (end < rest.size() && !blank(rest[end])) ++end;
  word.assign(rest.substr(start, end - start));
  rest.remove_prefix(end);
  return end > start;
}

}  // namespace

bool controllerScript::parseLine(const std::string& line, step* result, bool* isStep, std::string* reason) {
  std::string_view words = std::string_view(line).substr(0, line.find('#'));
  std::string word;
  *isStep = false;
  if (!nextWord(words, word)) return true;
  *isStep = true;
  if (word == "quit") {
    result->what = step::quit;
    if (nextWord(words, word)) return *reason = "quit takes nothing after it", false;
    return true;
  }
  if (word == "stay") {
    result->what = step::stay;
    if (nextWord(words, word)) return *reason = "stay takes nothing after it", false;
    return true;
  }
  if (word == "shot") {
    result->what = step::shot;
    if (!nextWord(words, result->name) || !validShotName(result->name)) {
      return *reason = "shot needs a plain file name ending in .png (letters, digits, . _ -)", false;
    }
    if (nextWord(words, word)) return *reason = "shot takes one file name", false;
    return true;
  }
  long long frames = 0;
  if (!parseNumber(word, 1, maxFramesPerStep, &frames)) {
    return *reason = "expected a frame count (1 to " + std::to_string(maxFramesPerStep) + "), shot or quit, got '" +
                     word.substr(0, 40) + "'",
           false;
  }
  result->what = step::hold;
  result->frames = static_cast<uint32_t>(frames);
  while (nextWord(words, word)) {
    if (word.size() > 2 && (word[0] == 'x' || word[0] == 'y') && word[1] == '=') {
      long long value = 0;
      if (!parseNumber(word.substr(2), -32768, 32767, &value)) {
        return *reason = "stick position must be -32768 to 32767: '" + word.substr(0, 40) + "'", false;
      }
      result->input.axes[word[0] == 'x' ? 0 : 1] = static_cast<int16_t>(value);
      continue;
    }
    const std::optional<padButton> button = controllerButtonFromName(word);
    if (!button) return *reason = "unknown button '" + word.substr(0, 40) + "'", false;
    result->input.buttons |= buttonBit(*button);
  }
  return true;
}

bool controllerScript::parse(const std::string& text, std::string* error) {
  steps.clear();
  position = 0;
  framesLeft = 0;
  holding = {};
  stayed = false;
  if (text.size() > maxBytes) {
    if (error) *error = "script is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  std::vector<step> parsed;
  size_t number = 0;
  // Lines end at a line feed; the last one may lack it.
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    step item;
    bool isStep = false;
    std::string reason;
    if (!parseLine(line, &item, &isStep, &reason)) {
      if (error) *error = "line " + std::to_string(number) + ": " + reason;
      return false;
    }
    if (isStep && !parsed.empty() && parsed.back().what == step::stay) {
      if (error) *error = "line " + std::to_string(number) + ": nothing can follow stay";
      return false;
    }
    if (isStep) parsed.push_back(std::move(item));
  }
  steps = std::move(parsed);
  return true;
}

controllerScript::frame controllerScript::advance() {
  frame result;
  while (framesLeft == 0) {
    if (position >= steps.size()) {
      result.quit = true;
      return result;
    }
    const step& next = steps[position++];
    switch (next.what) {
      case step::shot:
        result.shots.push_back(next.name);
        break;
      case step::quit:
        position = steps.size();
        result.quit = true;
        return result;
      case step::hold:
        framesLeft = next.frames;
        holding = next.input;
        break;
      case step::stay:
        --position;  // stays on this step for the rest of the run, holding nothing
        stayed = true;
        return result;
    }
  }
  --framesLeft;
  result.input = holding;
  return result;
}

}  // namespace platform
