// The contact list's row for one contact.
#include "ui/contactRow.h"

#include <algorithm>

namespace {

uint32_t stateColour(contactLook look) {
  switch (look) {
    case contactLook::available:
      return contactColour::available;
    case contactLook::away:
      return contactColour::away;
    case contactLook::left:
      return contactColour::left;
    case contactLook::stranger:
      return contactColour::stranger;
  }
  return contactColour::left;
}

// The marker of a contact that is not in the channel; none for one that is.
wideText markerOf(contactLook look, bool unread) {
  if (look == contactLook::stranger) return U" ?";
  if (look == contactLook::left && unread) return U" \u00d7";
  return {};
}

}  // namespace

std::vector<textRun> contactRow(const wideText& nick, contactLook look, bool unread, int32_t columns) {
  const wideText marker = markerOf(look, unread);
  const auto room = static_cast<size_t>(std::max<int32_t>(columns - static_cast<int32_t>(marker.size()), 0));
  const uint32_t nickColour = unread ? contactColour::unread : stateColour(look);
  if (marker.empty()) return {textRun{nick.substr(0, room) + U"\n", nickColour}};
  return {textRun{nick.substr(0, room), nickColour}, textRun{marker + U"\n", stateColour(look)}};
}
