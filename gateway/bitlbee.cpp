// Construction and destruction of the gateway object, and the program's one instance.
#include "gateway/bitlbee.h"

#include "graphics/renderList.h"
#include "irc/ircClient.h"
#include "ui/textArea.h"
#include "ui/toggleIcon.h"

bitlbee::bitlbee() {
  statusLayout = std::make_unique<textLayout>(62, 21);
  conversationArea = std::make_unique<textArea>(62, 21, statusLayout.get());
  conversationArea->setPosition(2, 6);
  addToRenderList(conversationArea.get());
  newMessageIcon = std::make_unique<toggleIcon>("pics/newmsg.png");
  newMessageIcon->setPosition(384, 216);
  addToRenderList(newMessageIcon.get());
}

bitlbee::~bitlbee() {
  removeFromRenderList(newMessageIcon.get());
  removeFromRenderList(conversationArea.get());
}

bitlbee& bitlbeeInstance() {
  // Lives until the process ends, like the screens that hold on to it.
  static bitlbee* instance = new bitlbee();
  return *instance;
}
