// The contacts box (window 0): the roster's nicks at the right edge, coloured by state, with a
// highlight bar on the contact whose conversation is on screen.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "gateway/contactRecord.h"
#include "gateway/contactsView.h"
#include "graphics/textLayout.h"
#include "text/wideText.h"
#include "ui/listWindow.h"
#include "ui/textArea.h"

class bitlbee;

class contactsBox : public listWindow, public contactsView {
 public:
  static constexpr int32_t visibleRows = 21;
  static constexpr int32_t nickColumns = 15;
  static constexpr uint32_t availableColour = 0x000000FF;
  static constexpr uint32_t awayColour = 0x888888FF;
  static constexpr uint32_t leftColour = 0xA21818FF;
  static constexpr uint32_t unreadColour = 0x5C0077FF;

  // (x, y) is where the first nick starts; the bar goes 7 pixels left of it and 4 above. A move
  // shows the selected conversation through gateway.
  contactsBox(bitlbee& gateway, windowManager& windows, int32_t x, int32_t y, const char* imagePath);
  ~contactsBox() override;

  // The bar (when a contact is selected) and the nicks, whether or not the box is current.
  void draw() override;
  // Walks none -> 0 -> ... -> n-1 -> none and shows the selected conversation.
  int32_t onMove() override;
  int32_t onActivate() override;
  int32_t onBack() override;

  void redoContactsBox() override;
  void contactRenamed(const wideText& oldNick, const wideText& newNick) override;
  void setContacts(std::list<contactRecord>* roster) override;

  // The first row of the list that is drawn.
  static int32_t scrollTopFor(int32_t contactCount, int32_t selection);

  wideText selectedNick;
  int32_t scrollTop = 0;
  std::unique_ptr<textLayout> listLayout;
  std::unique_ptr<textArea> listArea;
  std::list<contactRecord>* contacts = nullptr;

 private:
  int32_t contactCount() const;

  bitlbee& gateway;
};
