// The conversation pane: the area follows the gateway object's shown conversation, the icon its
// unread total.
#include "ui/conversationPane.h"

#include "graphics/renderList.h"

conversationPane::conversationPane() {
  conversationArea = std::make_unique<textArea>(62, 21, nullptr);
  conversationArea->setPosition(2, 6);
  addToRenderList(conversationArea.get());
  icon = std::make_unique<toggleIcon>("pics/newmsg.png");
  icon->setPosition(384, 216);
  addToRenderList(icon.get());
}

conversationPane::~conversationPane() {
  removeFromRenderList(icon.get());
  removeFromRenderList(conversationArea.get());
}

void conversationPane::showConversation(textLayout* layout) { conversationArea->setLayout(layout); }

void conversationPane::lineAdded() { conversationArea->layoutChanged(); }

void conversationPane::unreadTotalChanged(int32_t total) { icon->setVisible(total != 0); }
