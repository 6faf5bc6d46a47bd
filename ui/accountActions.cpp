// The account menu: its panel of text rows, and what each row does through the gateway object.
#include "ui/accountActions.h"

#include "gateway/bitlbee.h"
#include "graphics/renderList.h"
#include "ui/oneLineText.h"

namespace {
// Panel geometry in screen pixels; the list rows start at firstRowY, rowStep apart, and cellWidth
// is the text column width used to fit text to the panel's right edge.
constexpr int panelX = 1, panelY = 150, panelW = 224, panelH = 96;
constexpr int textX = 20, firstRowY = 186, rowStep = 12;
constexpr int cellWidth = 6;
constexpr uint32_t paneRgb = 0xFDFDFB, borderRgb = 0x8092AE, titleRgb = 0x163C9D;
constexpr uint32_t ink = 0x000000FF, reasonInk = 0xC00000FF;

// The rectangle is copied because SDL_FillRect takes a non-const pointer; the 0xRRGGBB value is
// split into its three bytes by shifts and truncating casts.
void fill(const SDL_Rect& area, uint32_t rgb) {
  SDL_Rect copy = area;
  SDL_FillRect(screenSurface, &copy,
               SDL_MapRGB(screenSurface->format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                          static_cast<Uint8>(rgb)));
}
}  // namespace

accountActions::accountActions(bitlbee& gateway, windowManager& windows, size_t accountIndex, windowName returnTo,
                               std::optional<size_t>& fixRequest)
    : listWindow(windows),
      gateway(gateway),
      accountIndex(accountIndex),
      returnTo(returnTo),
      fixRequest(fixRequest) {
  initList(textX, firstRowY, rowStep, 0, "./pics/selected.png");
}

std::optional<size_t> accountActions::accountNeedingCare(const std::vector<accountRecord>& accounts,
                                                         std::optional<size_t> after) {
  const size_t count = accounts.size();
  // The search starts after `after` only when that index is still in the list; otherwise it starts
  // at 0. For example, with count 3 and after 1, the rows visited are 2, 0, then 1 last. An empty
  // list skips the loop, so there is no modulo by zero.
  const size_t start = after && *after < count ? *after + 1 : 0;
  for (size_t step = 0; step < count; ++step) {
    const size_t n = (start + step) % count;
    const accountStatus status = accounts[n].status;
    // Only accounts with a gateway tag are offered, even when they are off or failed.
    if ((status == accountStatus::off || status == accountStatus::failed) && !accounts[n].gatewayTag.empty()) return n;
  }
  return std::nullopt;
}

const char* accountActions::rowLabel(accountAction action) {
  switch (action) {
    case accountAction::switchOn:
      return "Switch on again";
    case accountAction::fix:
      return "Fix its details";
    case accountAction::remove:
      return "Remove it";
    case accountAction::back:
      return "Back";
  }
  return "";
}

void accountActions::show() {
  if (shown) return;
  listWindow::show();
  addToRenderList(this);
}

void accountActions::hide() {
  if (!shown) return;
  listWindow::hide();
  removeFromRenderList(this);
}

void accountActions::drawText(const std::string& text, int x, int y, uint32_t colour) {
  // The column count is the room left to the panel's right edge, 4 pixels in: text at x 20 gets
  // (1+224-4-20)/6 = 33 columns, and the title at x 7 gets 35.
  drawOneLine(line, text, x, y, (panelX + panelW - 4 - x) / cellWidth, colour);
}

void accountActions::draw() {
  if (!shown || screenSurface == nullptr) {
    dirty = false;
    return;
  }
  fill({panelX, panelY, panelW, panelH}, borderRgb);
  fill({panelX + 1, panelY + 1, panelW - 2, panelH - 2}, paneRgb);
  fill({panelX + 1, panelY + 1, panelW - 2, 13}, titleRgb);
  const std::vector<accountRecord>& accounts = gateway.accounts();
  if (accountIndex < accounts.size()) {
    const accountRecord& account = accounts[accountIndex];
    drawText(account.name, panelX + 6, panelY + 2, 0xFFFFFFFF);
    drawText(account.reason.empty() ? std::string("(no reason given)") : account.reason, panelX + 6, panelY + 18,
             reasonInk);
  }
  listWindow::draw();
  // The labels are drawn after listWindow::draw so they sit over the selection picture; the row
  // index is cast straight to accountAction, which relies on the enum values 0 to 3 matching the
  // row order.
  for (int32_t row = 0; row < rowCount; ++row) {
    drawText(rowLabel(static_cast<accountAction>(row)), textX, firstRowY + row * rowStep - 1, ink);
  }
}

windowName accountActions::onMove() {
  // The selection wraps: up from the first row goes to Back, and down from Back goes to the first
  // row.
  if (selected < 0) selected = rowCount - 1;
  if (selected >= rowCount) selected = 0;
  return name;
}

windowName accountActions::onActivate() {
  const std::vector<accountRecord>& accounts = gateway.accounts();
  // The index is checked again because the gateway's list may be shorter than when the menu was
  // opened; in that case nothing is done and the menu is left.
  if (accountIndex >= accounts.size()) return returnTo;
  switch (static_cast<accountAction>(selected)) {
    case accountAction::switchOn:
      gateway.switchAccountOnAgain(accountIndex);
      return windowName::contacts;
    case accountAction::fix:
      // This writes through the caller's reference; the menu reads it to open the form in place of
      // this window.
      fixRequest = accountIndex;
      return returnTo;
    case accountAction::remove:
      gateway.removeAccount(accountIndex);
      return windowName::contacts;
    case accountAction::back:
      break;
  }
  return returnTo;
}

windowName accountActions::onBack() { return returnTo; }
