// Telling the gateway's answers, messages to the user and other channel talk apart.
#include "gateway/controlMessage.h"

namespace {
// The gateway's user manager; everything it says is the gateway's status text.
constexpr std::string_view rootNick = "root";
// What the gateway puts between the user's nick and the text it forwards.
constexpr std::string_view addressMark = ": ";
}  // namespace

controlMessage classifyControlMessage(std::string_view from, std::string_view text, std::string_view ownNick) {
  if (from == rootNick) return {controlMessageKind::gatewayText, std::string(text)};
  const bool addressed = !ownNick.empty() && text.size() >= ownNick.size() + addressMark.size() &&
                         text.substr(0, ownNick.size()) == ownNick &&
                         text.substr(ownNick.size(), addressMark.size()) == addressMark;
  if (addressed) {
    return {controlMessageKind::addressedToUser, std::string(text.substr(ownNick.size() + addressMark.size()))};
  }
  return {controlMessageKind::saidInChannel, std::string(text)};
}
