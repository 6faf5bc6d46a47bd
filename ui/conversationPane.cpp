// The conversation pane: the area follows the gateway object's shown conversation at the
// reader's place, the sign says when that place is not the newest line, the icon follows the
// unread total.
#include "ui/conversationPane.h"

#include <string>

#include "graphics/renderList.h"
#include "text/textConversions.h"
#include "platform/trace.h"
#include "ui/screenLayout.h"

conversationPane::conversationPane() {
  conversationArea = std::make_unique<textArea>(columns, rows, nullptr);
  constexpr SDL_Rect text = placeIn(contactsScreen, screenPiece::conversationText);
  conversationArea->setPosition(text.x, text.y);
  addToRenderList(conversationArea.get());
  icon = std::make_unique<toggleIcon>("pics/newmsg.png");
  constexpr SDL_Rect iconPlace = placeIn(contactsScreen, screenPiece::newMessageIcon);
  icon->setPosition(iconPlace.x, iconPlace.y);
  addToRenderList(icon.get());
  // One row in the free strip between the area's frame and the chat line.
  signArea = std::make_unique<textArea>(columns, 1, &signLayout);
  constexpr SDL_Rect sign = placeIn(contactsScreen, screenPiece::readerSign);
  signArea->setPosition(sign.x, sign.y);
  addToRenderList(signArea.get());
}

conversationPane::~conversationPane() {
  removeFromRenderList(signArea.get());
  removeFromRenderList(icon.get());
  removeFromRenderList(conversationArea.get());
}

void conversationPane::showConversation(textLayout* layout) {
  conversationArea->setLayout(layout);
  shown = layout;
  reader.toNewest();
  applyScroll();
}

void conversationPane::lineAdded() {
  conversationArea->layoutChanged();
  applyScroll();
}

void conversationPane::unreadTotalChanged(int32_t total) { icon->setVisible(total != 0); }

void conversationPane::pageBack() {
  reader.pageBack(span());
  applyScroll();
}

void conversationPane::pageForward() {
  reader.pageForward(span());
  applyScroll();
}

int32_t conversationPane::newerLines() const { return reader.newerLines(span()); }

scrollSpan conversationPane::span() const {
  if (shown == nullptr) return {};
  // The empty line being filled at the end is not drawn, so it is not a line to page over.
  const bool lastEmpty = shown->lines.back().runs.empty();
  return {shown->droppedLines(), shown->lines.size() - (lastEmpty ? 1 : 0)};
}

void conversationPane::applyScroll() {
  const int32_t newer = newerLines();
  conversationArea->setScroll(newer);
  // A reader paged back to the oldest line kept is told that older ones were given up.
  const scrollSpan lines = span();
  const bool olderDropped = shown != nullptr && shown->trimmedLines() > 0 &&
                            static_cast<uint64_t>(newer) + static_cast<uint64_t>(rows) >= lines.drawable;
  if (newer == signCount && olderDropped == signShowsDropped) return;
  signCount = newer;
  signShowsDropped = olderDropped;
  signLayout.clear();
  if (newer > 0) {
    signLayout.addText(U"\u25bc " + fromUtf8(std::to_string(newer)) + (newer == 1 ? U" newer line" : U" newer lines") +
                           U" below (R)",
                       signColour);
  }
  if (olderDropped) signLayout.addText(newer > 0 ? U" \u00b7 older lines dropped" : U"\u25b2 older lines dropped: the history is full", signColour);
  signArea->setLayout(&signLayout);
  platform::traceFormat("Newer lines below: %d", newer);
}
