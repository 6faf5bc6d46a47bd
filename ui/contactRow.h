// How one contact reads in the contact list: its nick in the colour of its state, or in the
// colour of the unread mark. A contact that is not in the channel (it left, or it is a stranger
// who wrote without being in the user's contact list) shows that with a marker after the nick
// whenever the unread colour hides its own, so both facts read at a glance.
#pragma once

#include <cstdint>
#include <vector>

#include "text/textLayout.h"
#include "text/wideText.h"

enum class contactLook { available, away, left, stranger };

namespace contactColour {
constexpr uint32_t available = 0x000000FF;
constexpr uint32_t away = 0x595959FF;
constexpr uint32_t left = 0xA21818FF;
constexpr uint32_t unread = 0x5C0077FF;
constexpr uint32_t stranger = 0x0F6070FF;
}  // namespace contactColour

// The runs of the contact's row, ending in a line feed; at most columns characters before it.
std::vector<textRun> contactRow(const wideText& nick, contactLook look, bool unread, int32_t columns);
