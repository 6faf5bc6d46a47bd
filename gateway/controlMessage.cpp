// Telling the gateway's answers, messages to the user and other channel talk apart.
#include "gateway/controlMessage.h"

namespace {
constexpr std::string_view rootNick = "root";
// What the gateway puts between the user's nick and the text it forwards.
constexpr std::string_view addressMark = ": ";
}  // namespace

bool isGatewayUser(std::string_view nick) { return nick == rootNick; }

controlMessage classifyControlMessage(std::string_view from, std::string_view text, std::string_view ownNick) {
  if (isGatewayUser(from)) return {controlMessageKind::gatewayText, std::string(text)};
  const bool addressed = !ownNick.empty() && text.size() >= ownNick.size() + addressMark.size() &&
                         text.substr(0, ownNick.size()) == ownNick &&
                         text.substr(ownNick.size(), addressMark.size()) == addressMark;
  if (addressed) {
    return {controlMessageKind::addressedToUser, std::string(text.substr(ownNick.size() + addressMark.size()))};
  }
  return {controlMessageKind::saidInChannel, std::string(text)};
}
