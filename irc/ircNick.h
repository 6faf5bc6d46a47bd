// Which words an IRC server could send as a nick: the gate for nicks that may become a target.
#pragma once

#include <cstddef>
#include <string_view>

// Far above any nick length a server allows; a longer "nick" is a gateway gone wrong.
constexpr size_t longestNick = 64;

// False for an empty word, one over longestNick, one holding a blank, a comma or a control byte,
// and one starting with '&', '#' or ':' (a channel, or a text): sent as a message target, such a
// word would reach a channel, a list of targets or nobody instead of the contact. False too for
// bytes that are not well-formed UTF-8 (an overlong "b\xC1\xAFb" would otherwise read as "bob")
// and for a name holding a C1 control, a line or paragraph separator or a direction mark.
bool isPlausibleNick(std::string_view nick);
