// What a text said in the gateway's control channel is: the gateway's own answer, a message
// to the user ("<own nick>: text", as the gateway forwards a stranger's message or a reply to
// a contact last addressed in the channel), or something said in the channel by someone else.
#pragma once

#include <string>
#include <string_view>

enum class controlMessageKind {
  gatewayText,      // from the gateway's root user: status text, as it always was
  addressedToUser,  // "<own nick>: text" from anyone else: a message to the user
  saidInChannel,    // any other text: shown in the status text with its sender's nick
};

struct controlMessage {
  controlMessageKind kind;
  // The text without the "<own nick>: " that addressed it to the user.
  std::string text;
};

// The gateway's user manager: what it says is the gateway's status text, never a message.
bool isGatewayUser(std::string_view nick);

// from and ownNick are nicks as the IRC client reports them (bytes, compared exactly).
controlMessage classifyControlMessage(std::string_view from, std::string_view text, std::string_view ownNick);
