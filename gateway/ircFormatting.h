// IRC text formatting codes (bold, colours, italics, ...) that gateways put into their messages.
#pragma once

#include <string>
#include <string_view>

// The text without its formatting codes: the screen has no bold or colour per character, and the
// codes would otherwise be drawn as empty boxes. A colour code takes its digits with it.
std::string withoutFormatting(std::string_view text);
// The same into plain, which is emptied first (its room is reused: a flood's messages cost no
// allocation here).
void withoutFormatting(std::string_view text, std::string& plain);
