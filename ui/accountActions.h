// The menu of an IM account that is off after an error: its address and the gateway's reason, and
// rows that switch it on again, open its form to fix it (its values, the password empty), remove
// it, or go back. Opened from the main menu; a transient window like the account forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gateway/accountRecord.h"
#include "text/textLayout.h"
#include "ui/listWindow.h"

class bitlbee;

enum class accountAction : int32_t { switchOn = 0, fix = 1, remove = 2, back = 3 };

class accountActions : public listWindow {
 public:
  static constexpr int32_t rowCount = 4;
  static constexpr int32_t panelColumns = 36;

  // Acts through gateway on the account at accountIndex of its list; select and back return to
  // returnTo (the main menu), switching on and removing to the contacts screen, where their
  // outcome shows. Fixing returns to the menu with fixRequest set: only one transient window
  // stands above the menu, so the menu opens the form in its place.
  accountActions(bitlbee& gateway, windowManager& windows, size_t accountIndex, windowName returnTo,
                 std::optional<size_t>& fixRequest);
  ~accountActions() override = default;

  // The account the user has to see to (off after an error, or failed) that comes first in list
  // order after the one at `after`, wrapping around; the first of the list without `after`.
  static std::optional<size_t> accountNeedingCare(const std::vector<accountRecord>& accounts,
                                                  std::optional<size_t> after = std::nullopt);
  static const char* rowLabel(accountAction action);

  // Unlike the main menu it is in the render list only while shown.
  void show() override;
  void hide() override;
  void draw() override;
  windowName onMove() override;
  windowName onActivate() override;
  windowName onBack() override;
  std::string keyHint() const override { return "UP/DOWN: choose · CROSS/START: take · SELECT: back"; }

 private:
  void drawText(const std::string& text, int x, int y, uint32_t colour);

  bitlbee& gateway;
  size_t accountIndex;
  windowName returnTo;
  std::optional<size_t>& fixRequest;
  textLayout line{panelColumns, 1};
};
