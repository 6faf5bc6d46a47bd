// The contacts box: the list of nicks, the selection that follows nicks, the scroll rule, and L
// and R, which page the conversation pane.
#include "ui/contactsBox.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "gateway/bitlbee.h"
#include "text/textConversions.h"
#include "platform/trace.h"
#include "ui/contactRow.h"
#include "ui/conversationPane.h"
#include "ui/screenLayout.h"

namespace {
// Once the list scrolls, the selected contact stays on this visible row (counted from 0).
constexpr int32_t anchorRow = 11;

// Whether two layouts hold the same lines: the same texts in the same colours.
bool sameText(const textLayout& a, const textLayout& b) {
  return std::equal(a.lines.begin(), a.lines.end(), b.lines.begin(), b.lines.end(),
                    [](const textLine& x, const textLine& y) {
                      return std::equal(x.runs.begin(), x.runs.end(), y.runs.begin(), y.runs.end(),
                                        [](const textRun& r, const textRun& s) {
                                          return r.colour == s.colour && r.text == s.text;
                                        });
                    });
}

contactLook lookOf(const contactRecord& contact) {
  switch (contact.channelState) {
    case channelPresence::available:
      return contactLook::available;
    case channelPresence::away:
      return contactLook::away;
    case channelPresence::stranger:
      return contactLook::stranger;
    default:
      return contactLook::left;
  }
}
}  // namespace

contactsBox::contactsBox(bitlbee& gateway, windowManager& windows, int32_t x, int32_t y, const char* imagePath)
    : listWindow(windows), gateway(gateway) {
  initList(x, y, 10, -1, imagePath);
  listLayout = std::make_unique<textLayout>(nickColumns, visibleRows);
  listArea = std::make_unique<textArea>(nickColumns, visibleRows, listLayout.get());
  constexpr SDL_Rect names = placeIn(contactsScreen, screenPiece::contactNames);
  listArea->setPosition(names.x, names.y);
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
  if (!dirty) rosterChangeOnly = true;
  dirty = true;
  platform::traceLine("redoContactsBox()");
  selectionOutdated = true;
  rowsOutdated = true;
}

void contactsBox::unreadContactWroteAgain() { platform::traceLine("redoContactsBox()"); }

void contactsBox::followRoster() {
  if (!selectionOutdated) return;
  selectionOutdated = false;
  selected = -1;
  if (contacts != nullptr && selectedId != 0) {
    int32_t i = 0;
    for (const contactRecord& contact : *contacts) {
      if (contact.id == selectedId) {
        selectedNick = contact.nick;
        selected = i;
        break;
      }
      ++i;
    }
  }
  if (selected == -1) {
    selectedNick.clear();
    selectedId = 0;
  }
  const int32_t top = scrollTopFor(contactCount(), selected);
  if (top != scrollTop) rowsOutdated = true;
  scrollTop = top;
}

const textLayout& contactsBox::rows() {
  layOutRows();
  return *listLayout;
}

bool contactsBox::sameRowsAsShown() const {
  if (contacts == nullptr) return shownRows.empty();
  auto contact = contacts->begin();
  std::advance(contact, std::min(scrollTop, contactCount()));
  size_t row = 0;
  for (; row < static_cast<size_t>(visibleRows) && contact != contacts->end(); ++row, ++contact) {
    if (row >= shownRows.size()) return false;
    const rowKey& key = shownRows[row];
    if (key.unread != contact->unread || key.look != lookOf(*contact) || key.nick != contact->shownName) return false;
  }
  return row == shownRows.size();
}

bool contactsBox::layOutRows() {
  followRoster();
  if (!rowsOutdated) return false;
  rowsOutdated = false;
  // A row is a function of its nick, look and mark alone: the same keys give the same text.
  if (sameRowsAsShown()) return false;
  textLayout fresh(nickColumns, listLayout->lineLimit);
  std::vector<rowKey> keys;
  if (contacts != nullptr) {
    // Only the rows on screen: the area shows the layout from its first line.
    auto contact = contacts->begin();
    std::advance(contact, std::min(scrollTop, contactCount()));
    for (int32_t row = 0; row < visibleRows && contact != contacts->end(); ++row, ++contact) {
      keys.push_back({contact->shownName, lookOf(*contact), contact->unread});
      for (const textRun& run : contactRow(contact->shownName, lookOf(*contact), contact->unread, nickColumns)) {
        fresh.addText(run.text, run.colour);
      }
    }
  }
  shownRows = std::move(keys);
  if (sameText(fresh, *listLayout)) return false;
  *listLayout = std::move(fresh);
  listArea->clearSurface();
  return true;
}

bool contactsBox::needsRedraw() {
  if (dirty && rosterChangeOnly) {
    rosterChangeOnly = false;
    const int32_t barBefore = barRow();
    const bool rowsChanged = layOutRows();
    if (!rowsChanged && barRow() == barBefore) dirty = false;
  }
  return dirty;
}

void contactsBox::draw() {
  dirty = false;
  rosterChangeOnly = false;
  layOutRows();
  if (selected >= 0) {
    platform::traceFormat("DR: %d", selected);
    destination.x = originX;
    destination.y = static_cast<Sint16>(originY + (selected - scrollTop) * rowHeight);
    drawable::draw();
  }
  listArea->draw();
}

SDL_Rect contactsBox::changedArea() { return needsRedraw() ? column() : SDL_Rect{0, 0, 0, 0}; }

SDL_Rect contactsBox::column() const {
  // The bar may be on any row and the nicks fill the list area: the column they share.
  const SDL_Rect list = listArea->placedArea();
  const int left = std::min<int>(originX, list.x);
  const int right = std::max<int>(originX + source.w, list.x + list.w);
  return {static_cast<Sint16>(left), 0, static_cast<Uint16>(right - left), screenRect.h};
}

windowName contactsBox::onMove() {
  const int32_t n = contactCount();
  if (selected < -1) selected = n - 1;
  if (selected >= n) selected = -1;
  platform::traceFormat("FS: %d", selected);
  platform::traceLine("old nick:" + toNarrow(selectedNick));
  selectedNick = gateway.selectConversation(selected);
  selectedId = gateway.currentContactId();
  platform::traceLine("new nick:" + toNarrow(selectedNick));
  redoContactsBox();
  return name;
}

windowName contactsBox::handleInput(const padFrame& pad) {
  // A move counts from the row the selected contact holds now.
  followRoster();
  return listWindow::handleInput(pad);
}

windowName contactsBox::actOnButtons(const padFrame& pad) {
  // One page per press: a held shoulder button does nothing more until both are let go.
  if (pad.pressedFromRest({padButton::l, padButton::r}) && pager != nullptr) {
    const bool back = pad.held(padButton::l);
    platform::traceLine(back ? "Page back" : "Page forward");
    if (back) {
      pager->pageBack();
    } else {
      pager->pageForward();
    }
  }
  // Triangle: while the client waits to try the gateway again, try at once.
  if (pad.pressed(padButton::triangle)) {
    platform::traceLine("Try the gateway now");
    gateway.tryNow();
  }
  return listWindow::actOnButtons(pad);
}

void contactsBox::setPager(conversationPane* pane) { pager = pane; }

windowName contactsBox::onActivate() {
  platform::traceLine("X");
  return windowName::chat;
}

windowName contactsBox::onBack() {
  const windowName last = windows.topmost();
  platform::traceFormat("Returning to: %d", windowNumber(last));
  return last;
}

void contactsBox::contactRenamed(const wideText& oldNick, const wideText& newNick) {
  if (oldNick == selectedNick) selectedNick = newNick;
  redoContactsBox();
  followRoster();
}

void contactsBox::setContacts(const std::list<contactRecord>* roster) { contacts = roster; }
