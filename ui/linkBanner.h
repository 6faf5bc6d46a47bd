// One red line in the strip at the bottom of the screen, over every window: what is wrong with the
// link to the gateway (lost, the countdown to the next attempt, given up). Shows nothing while the
// link is up.
#pragma once

#include <cstdint>
#include <string>

#include "gateway/linkListener.h"
#include "text/textLayout.h"
#include "ui/textArea.h"

class linkBanner : public textArea, public linkListener {
 public:
  static constexpr int32_t columns = 52;
  static constexpr uint32_t colour = 0xC00000FF;

  // Placed at (0, 0) until setPosition, like every text area.
  linkBanner();
  ~linkBanner() override = default;

  void linkStateChanged(const std::string& text) override;
  // While offered, the line names the key that tries at once (on the contacts screen).
  void tryNowOffered(bool offered) override;
  const std::string& shownText() const { return text; }

 private:
  void redo();

  textLayout line{columns, 1};
  std::string text;
  bool tryNow = false;
};
