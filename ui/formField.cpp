// A form field: Enter moves on only when something was typed; a masked field shows stars.
#include "ui/formField.h"

#include "keyboards/addressOffers.h"

formField::formField(windowManager& windows, textInputKit& kit, int32_t x, int32_t y)
    : textLineInput(windows, kit) {
  initInput(fieldColumns, x, y, 0x000000FF);
}

windowName formField::onEnter() {
  // An empty field stays put unless it is optional; an optional field moves on even when empty,
  // and either way the window does not change.
  if (text.empty() && !optional) return name;
  dirty = true;
  movedOn = true;
  return name;
}

windowName formField::onSelect() {
  selectPressed = true;
  return name;
}

windowName formField::onStart() {
  startPressed = true;
  return name;
}

void formField::setMasked(bool on) {
  // Setting the same mask again does nothing; a real change redraws the field and works out the
  // offers again.
  if (masked == on) return;
  masked = on;
  dirty = true;
  refreshOffers();
}

std::vector<std::string> formField::offersFor(std::u32string_view before, size_t limit) const {
  // Only address fields take their offers and insertions from addressOffers; every other field
  // uses the line input's own.
  if (!address) return textLineInput::offersFor(before, limit);
  return addressOffers::offers(before, limit);
}

std::string formField::insertionFor(std::u32string_view before, const std::string& offer) const {
  if (!address) return textLineInput::insertionFor(before, offer);
  return addressOffers::insertion(before, offer);
}

wideText formField::displayedText() const {
  if (!masked) return text;
  // One star per stored character, so "abc" shows as "***".
  return wideText(text.size(), U'*');
}
