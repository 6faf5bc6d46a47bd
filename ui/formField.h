// One input of an account form: 40 characters; Enter on a filled field moves on to the next.
#pragma once

#include <cstdint>

#include "ui/textLineInput.h"

class formField : public textLineInput {
 public:
  static constexpr int32_t fieldColumns = 40;

  formField(windowManager& windows, textInputKit& kit, int32_t x, int32_t y);

  // Enter moves on from a filled field (an optional one always moves on): movedOn.
  windowName onEnter() override;
  void setOptional(bool on) { optional = on; }
  // Set when Enter moved on from this field; its owner clears it.
  bool movedOn = false;
  // Set when select was pressed in this field; its owner clears it.
  bool selectPressed = false;
  windowName onSelect() override;
  // Set when start was pressed in this field; its owner clears it.
  bool startPressed = false;
  windowName onStart() override;

  // Draw one '*' per character instead of the text (the text itself is kept as typed).
  void setMasked(bool on);
  // An address field (user@domain): the strip offers '@', common domains and their endings
  // instead of words.
  void setAddress(bool on) { address = on; }
  bool isMasked() const { return masked; }

 protected:
  wideText displayedText() const override;
  // A masked field (a password) never offers words.
  bool offersWords() const override { return !masked; }
  std::vector<std::string> offersFor(std::u32string_view before, size_t limit) const override;
  std::string insertionFor(std::u32string_view before, const std::string& offer) const override;

 private:
  bool masked = false;
  bool address = false;
  bool optional = false;
};
