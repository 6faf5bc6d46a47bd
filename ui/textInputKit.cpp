// The shared keyboard, cursor image and blink phase of the text inputs.
#include "ui/textInputKit.h"

#include <chrono>

#include "platform/trace.h"

namespace {
constexpr uint32_t blinkMs = 500;
constexpr const char* wordFile = "./words.dict";
constexpr const char* userWordFile = "./words.user";
}  // namespace

textInputKit::textInputKit(std::unique_ptr<onScreenKeyboard> keyboard, keyboardKind kind)
    : keys(std::move(keyboard)), keysKind(kind) {
  auto image = std::make_unique<drawable>("./pics/blinker.png");
  // Without a loaded image the cursor stays null, and the inputs then draw no cursor.
  if (image->surface != nullptr) cursor = std::move(image);
  const auto start = std::chrono::steady_clock::now();
  // When the word file fails to load, the user's words are not read and no load time is traced.
  if (!words.load(wordFile)) return;
  own.load(userWordFile);
  // The time measured covers both files.
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  platform::traceFormat("Word file: %zu words, %zu pair lines, %zu own words, loaded in %lld us", words.size(),
                        words.pairLines(), own.wordCount(), static_cast<long long>(micros.count()));
}

void textInputKit::learnLine(const wideText& line) {
  // Without a loaded word list nothing is learned and the user's file is not rewritten.
  if (words.size() == 0) return;
  std::string ascii;
  // Characters outside ASCII split words: they are not learned.
  for (char32_t c : line) ascii += c < 128 ? static_cast<char>(c) : '\x01';
  own.learnLine(ascii);
  // The file is rewritten after every line; a failed write is only traced.
  if (!own.save(userWordFile)) platform::traceLine("Unable to write the user's words file.");
}

textInputKit::~textInputKit() = default;

// Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond clock; with
// lastToggle 1000, now 1500 is not due and now 1501 is.
bool textInputKit::blinkDue(uint32_t now) const { return now - lastToggle > blinkMs; }

// 1000 + 500 + 1 gives 1501, the first time blinkDue holds.
uint32_t textInputKit::nextBlinkAt() const { return lastToggle + blinkMs + 1; }

void textInputKit::toggleBlinkIfDue(uint32_t now) {
  if (!blinkDue(now)) return;
  on = !on;
  lastToggle = now;
}
