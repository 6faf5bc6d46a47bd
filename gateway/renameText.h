// The text of a nick change as the IRC client reports it: old nick, a blank, new nick.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct renameText {
  std::string oldNick;
  std::string newNick;
};

// The first two blank-separated words; none when the text holds fewer than two
// (the IRC client reports "old " when a NICK line carries an empty new nick).
std::optional<renameText> parseRenameText(std::string_view text);
