// The contacts box (window 0): the roster's nicks at the right edge, coloured by state, with a
// highlight bar on the contact whose conversation is on screen. A roster change only marks the
// box; the selection, the scroll and the visible rows follow once, when the box is next drawn or
// handles a button (a flood of joins costs one walk of the roster per frame, not one per join).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "gateway/contactRecord.h"
#include "gateway/contactsView.h"
#include "text/textLayout.h"
#include "text/wideText.h"
#include "ui/contactRow.h"
#include "ui/listWindow.h"
#include "ui/textArea.h"

class bitlbee;
class conversationPane;

class contactsBox : public listWindow, public contactsView {
 public:
  static constexpr int32_t visibleRows = 21;
  static constexpr int32_t nickColumns = 15;
  static constexpr uint32_t availableColour = contactColour::available;
  static constexpr uint32_t awayColour = contactColour::away;
  static constexpr uint32_t leftColour = contactColour::left;
  static constexpr uint32_t unreadColour = contactColour::unread;

  // (x, y) is where the first nick starts; the bar goes 7 pixels left of it and 4 above. A move
  // shows the selected conversation through gateway.
  contactsBox(bitlbee& gateway, windowManager& windows, int32_t x, int32_t y, const char* imagePath);
  ~contactsBox() override;

  // Dirty, unless nothing but the roster changed since the box last drew and neither the rows on
  // screen nor the bar did (another message from a contact already marked unread, say).
  bool needsRedraw() override;
  // The bar (when a contact is selected) and the nicks, whether or not the box is current.
  void draw() override;
  // The column of the bar and the nicks, top to bottom, while dirty.
  SDL_Rect changedArea() override;
  // Follows the roster, then the list's frame: L pages the conversation pane back, R forward
  // (one page per press of either), triangle tries the gateway now, then the list's own buttons.
  windowName handleInput(const padFrame& pad) override;
  // The pane that L and R page; none until set.
  void setPager(conversationPane* pane);
  // Walks none -> 0 -> ... -> n-1 -> none and shows the selected conversation.
  windowName onMove() override;
  windowName onActivate() override;
  windowName onBack() override;
  std::string keyHint() const override { return "CROSS/START: chat · SELECT: menu · L/R: page"; }

  void redoContactsBox() override;
  // Traced as a change; the rows, the bar and the selection stay as they are.
  void unreadContactWroteAgain() override;
  // The selection follows the renamed contact at once.
  void contactRenamed(const wideText& oldNick, const wideText& newNick) override;
  void setContacts(const std::list<contactRecord>* roster) override;

  // The first row of the list that is drawn.
  static int32_t scrollTopFor(int32_t contactCount, int32_t selection);
  // The rows on screen (from scrollTop on, at most visibleRows), as laid out for the roster as
  // it is now.
  const textLayout& rows();

  // selected, selectedNick and scrollTop are those of the roster as it was when the box last
  // drew, handled a button or was asked for its rows.
  wideText selectedNick;
  // The selected contact's number: the selection follows the person, whatever its nick becomes.
  uint32_t selectedId = 0;
  int32_t scrollTop = 0;
  std::unique_ptr<textLayout> listLayout;
  std::unique_ptr<textArea> listArea;
  const std::list<contactRecord>* contacts = nullptr;

 private:
  // The screen's column of the bar and the nicks, top to bottom.
  SDL_Rect column() const;
  int32_t contactCount() const;
  // Finds the selected nick's row and the scroll again when the roster changed since.
  void followRoster();
  // Lays the visible rows out again when the roster or the scroll changed since they were last
  // laid out; true when they differ from the rows laid out before.
  bool layOutRows();
  // Whether the rows from scrollTop on read as those laid out last (same nicks, looks and marks),
  // compared in place: a flood from contacts already marked unread costs no layout.
  bool sameRowsAsShown() const;
  // The visible row the bar is on, -1 without one.
  int32_t barRow() const { return selected >= 0 ? selected - scrollTop : -1; }

  // The roster changed since the selection was last looked up.
  bool selectionOutdated = false;
  // The roster or the scroll changed since the rows were laid out.
  bool rowsOutdated = false;
  // Only roster changes made the box dirty since it last drew.
  bool rosterChangeOnly = false;
  // What the rows of listLayout were laid out from, top to bottom.
  struct rowKey {
    wideText nick;
    contactLook look = contactLook::available;
    bool unread = false;
  };
  std::vector<rowKey> shownRows;

  bitlbee& gateway;
  conversationPane* pager = nullptr;

  windowName actOnButtons(const padFrame& pad) override;
};
