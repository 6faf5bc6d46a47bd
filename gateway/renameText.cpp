// Splitting the text of a nick change.
#include "gateway/renameText.h"

#include "text/textConversions.h"

std::optional<renameText> parseRenameText(std::string_view text) {
  std::vector<std::string> words = splitString(text, ' ');
  if (words.size() < 2) return std::nullopt;
  return renameText{words[0], words[1]};
}
