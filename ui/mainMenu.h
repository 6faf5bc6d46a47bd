// The main menu (window 2): six rows that open an account form (the legacy networks, then XMPP),
// one that switches the on-screen keyboard and shows the one in use, a last one that quits.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "gateway/accountAddCommand.h"
#include "graphics/drawable.h"
#include "ui/listWindow.h"
#include "ui/textInputKit.h"

class bitlbee;

class mainMenu : public listWindow {
 public:
  static constexpr int32_t rowCount = 8;
  // The row the menu first opens on: the gateway refuses the legacy networks above it, so the
  // account a newcomer can add is the one offered. Later openings keep the row last left.
  static constexpr int32_t openingRow = static_cast<int32_t>(accountType::xmpp);
  static constexpr int32_t keyboardRow = 6;
  static constexpr int32_t quitRow = 7;

  // The account forms it opens add their accounts through gateway and type with kit.
  mainMenu(bitlbee& gateway, windowManager& windows, textInputKit& kit);
  ~mainMenu() override;

  // The menu image and the highlight bar while shown; nothing otherwise.
  void draw() override;
  // Wraps the selection around the rows.
  windowName onMove() override;
  // The account rows append a fresh account form and switch to it; the keyboard row switches the
  // keyboard at once, writes the choice file and stays; the quit row quits.
  windowName onActivate() override;
  windowName onBack() override;
  // R opens the menu of an account that is off after an error (accountActions.h): the first, then
  // on each R the next one after the account it last opened, wrapping around.
  windowName handleInput(const padFrame& pad) override;
  std::string keyHint() const override;

  // The prompt shown above the fields of an account form of the given type.
  static std::string promptText(accountType type);

  // Where select goes back to; the window manager writes it when the menu is entered from below.
  windowName returnTo = windowName::contacts;

 private:
  bitlbee& gateway;
  textInputKit& kit;
  std::unique_ptr<drawable> menuImage;
  // The keyboard row's choice, "grid" or "chord", by keyboardKind.
  std::unique_ptr<drawable> choiceImages[2];

  void switchKeyboard();
  // The account whose form the account menu asked for (accountActions.h).
  std::optional<size_t> fixRequest;
  // The account whose menu R opened last.
  std::optional<size_t> lastCaredFor;
};
