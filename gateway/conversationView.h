// What the gateway object tells the conversation area and the new-message mark.
#pragma once

#include <cstdint>

#include "text/textLayout.h"

class conversationView {
 public:
  // The area shows layout from now on: the status text or a contact's conversation (owned by
  // the gateway object).
  virtual void showConversation(textLayout* layout) = 0;
  // A line was added to the conversation on screen.
  virtual void lineAdded() = 0;
  // How many conversations hold messages not read yet (0 takes the mark away).
  virtual void unreadTotalChanged(int32_t total) = 0;
  virtual ~conversationView() = default;
};
