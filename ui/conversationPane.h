// The conversation area at the left of the screen and the new-message icon under the contacts:
// what the gateway object shows, drawn through the render list.
#pragma once

#include <cstdint>
#include <memory>

#include "gateway/conversationView.h"
#include "graphics/textLayout.h"
#include "ui/textArea.h"
#include "ui/toggleIcon.h"

class conversationPane : public conversationView {
 public:
  // Puts the area and then the icon into the render list.
  conversationPane();
  // Takes them out again.
  ~conversationPane() override;
  conversationPane(const conversationPane&) = delete;
  conversationPane& operator=(const conversationPane&) = delete;

  void showConversation(textLayout* layout) override;
  void lineAdded() override;
  // The icon shows while the total is not 0.
  void unreadTotalChanged(int32_t total) override;

  textArea& area() { return *conversationArea; }
  const toggleIcon& newMessageIcon() const { return *icon; }

 private:
  std::unique_ptr<textArea> conversationArea;
  std::unique_ptr<toggleIcon> icon;
};
