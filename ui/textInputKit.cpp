// The shared keyboard, cursor image and blink phase of the text inputs.
#include "ui/textInputKit.h"

namespace {
constexpr uint32_t blinkMs = 500;
}

textInputKit::textInputKit(std::unique_ptr<onScreenKeyboard> keyboard, keyboardKind kind)
    : keys(std::move(keyboard)), keysKind(kind) {
  auto image = std::make_unique<drawable>("./pics/blinker.png");
  if (image->surface != nullptr) cursor = std::move(image);
}

textInputKit::~textInputKit() = default;

bool textInputKit::blinkDue(uint32_t now) const { return now - lastToggle > blinkMs; }

uint32_t textInputKit::nextBlinkAt() const { return lastToggle + blinkMs + 1; }

void textInputKit::toggleBlinkIfDue(uint32_t now) {
  if (!blinkDue(now)) return;
  on = !on;
  lastToggle = now;
}
