// The contacts box: the list of nicks, the selection that follows nicks, and the scroll rule.
#include "ui/contactsBox.h"

#include <algorithm>
#include <string>

#include "gateway/bitlbee.h"
#include "text/textConversions.h"
#include "platform/trace.h"

namespace {
// Once the list scrolls, the selected contact stays on this visible row (counted from 0).
constexpr int32_t anchorRow = 11;
constexpr int32_t chatInputIndex = 1;

uint32_t colourOf(const contactRecord& contact) {
  if (contact.unread) return contactsBox::unreadColour;
  switch (contact.channelState) {
    case channelPresence::available:
      return contactsBox::availableColour;
    case channelPresence::away:
      return contactsBox::awayColour;
    default:
      return contactsBox::leftColour;
  }
}
}  // namespace

contactsBox::contactsBox(bitlbee& gateway, windowManager& windows, int32_t x, int32_t y, const char* imagePath)
    : listWindow(windows), gateway(gateway) {
  initList(x, y, 10, -1, imagePath);
  listLayout = std::make_unique<textLayout>(nickColumns, 1000);
  listArea = std::make_unique<textArea>(nickColumns, visibleRows, listLayout.get());
  listArea->setPosition(382, 6);
  listArea->setTopDown(true);
}

contactsBox::~contactsBox() = default;

int32_t contactsBox::contactCount() const {
  return contacts == nullptr ? 0 : static_cast<int32_t>(contacts->size());
}

int32_t contactsBox::scrollTopFor(int32_t contactCount, int32_t selection) {
  if (contactCount > visibleRows && selection > anchorRow) {
    return std::min(selection - anchorRow, contactCount - visibleRows);
  }
  return 0;
}

void contactsBox::redoContactsBox() {
  selected = -1;
  dirty = true;
  platform::traceLine("redoContactsBox()");
  listArea->clearSurface();
  listLayout->clear();
  if (contacts != nullptr) {
    int32_t i = 0;
    for (const contactRecord& contact : *contacts) {
      if (contact.nick == selectedNick) selected = i;
      wideText row = contact.nick.substr(0, nickColumns);
      row += U'\n';
      listLayout->addText(row, colourOf(contact));
      ++i;
    }
  }
  if (selected == -1) selectedNick.clear();
  scrollTop = scrollTopFor(contactCount(), selected);
  listArea->setScroll(scrollTop);
}

void contactsBox::draw() {
  dirty = false;
  if (selected >= 0) {
    platform::traceFormat("DR: %d", selected);
    destination.x = originX;
    destination.y = static_cast<Sint16>(originY + (selected - scrollTop) * rowHeight);
    drawable::draw();
  }
  listArea->draw();
}

int32_t contactsBox::onMove() {
  const int32_t n = contactCount();
  if (selected < -1) selected = n - 1;
  if (selected >= n) selected = -1;
  platform::traceFormat("FS: %d", selected);
  platform::traceLine("old nick:" + toNarrow(selectedNick));
  selectedNick = gateway.selectConversation(selected);
  platform::traceLine("new nick:" + toNarrow(selectedNick));
  redoContactsBox();
  return index;
}

int32_t contactsBox::onActivate() {
  platform::traceLine("X");
  return chatInputIndex;
}

int32_t contactsBox::onBack() {
  const int32_t last = windows.lastIndex();
  platform::traceFormat("Returning to: %d", last);
  return last;
}

void contactsBox::contactRenamed(const wideText& oldNick, const wideText& newNick) {
  if (oldNick == selectedNick) selectedNick = newNick;
  redoContactsBox();
}

void contactsBox::setContacts(std::list<contactRecord>* roster) { contacts = roster; }
