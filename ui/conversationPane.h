// The conversation area at the left of the screen, the sign under it that tells a reader paged
// back how many newer lines there are, and the new-message icon under the contacts: what the
// gateway object shows, drawn through the render list.
#pragma once

#include <cstdint>
#include <memory>

#include "gateway/conversationView.h"
#include "text/textLayout.h"
#include "ui/scrollBack.h"
#include "ui/textArea.h"
#include "ui/toggleIcon.h"

class conversationPane : public conversationView {
 public:
  static constexpr int32_t columns = 62;
  static constexpr int32_t rows = 21;
  static constexpr uint32_t signColour = 0x163C9DFF;

  // Puts the area, the icon and the sign into the render list.
  conversationPane();
  // Takes them out again.
  ~conversationPane() override;
  conversationPane(const conversationPane&) = delete;
  conversationPane& operator=(const conversationPane&) = delete;

  // Another conversation starts at its newest line.
  void showConversation(textLayout* layout) override;
  // A reader paged back keeps the lines in view; the sign counts the newer ones.
  void lineAdded() override;
  // The icon shows while the total is not 0.
  void unreadTotalChanged(int32_t total) override;

  // A page back (older lines) and forward, a page being one line less than the area's rows.
  void pageBack();
  void pageForward();
  // Lines below the bottom row; 0 at the newest line.
  int32_t newerLines() const;

  textArea& area() { return *conversationArea; }
  const toggleIcon& newMessageIcon() const { return *icon; }
  const textArea& sign() const { return *signArea; }
  const textLayout& signText() const { return signLayout; }

 private:
  scrollSpan span() const;
  // Hands the reader's place to the area and writes the sign.
  void applyScroll();

  std::unique_ptr<textArea> conversationArea;
  std::unique_ptr<toggleIcon> icon;
  textLayout signLayout{columns, 1};
  std::unique_ptr<textArea> signArea;
  textLayout* shown = nullptr;
  scrollBack reader{rows};
  int32_t signCount = 0;
  bool signShowsDropped = false;
};
