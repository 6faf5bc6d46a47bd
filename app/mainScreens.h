// The screens of a run (background, contacts list, conversation, status strip, chat line, main
// menu), built from the layout tables in the start-up's order and wired to the gateway object and
// the window manager. The start-up and the tests' screen fixture both build them through this
// class, step by step, so the wiring is written once.
#pragma once

#include <memory>

#include "graphics/drawable.h"
#include "ui/accountsStatus.h"
#include "ui/conversationPane.h"
#include "ui/keyHintLine.h"
#include "ui/linkBanner.h"
#include "ui/linkLock.h"
#include "ui/textInputKit.h"

class bitlbee;
class chatInput;
class contactsBox;
class mainMenu;
class windowManager;

class mainScreens {
 public:
  // Builds nothing yet; gateway and windows outlive this object.
  mainScreens(bitlbee& gateway, windowManager& windows);
  // Takes down what is still up.
  ~mainScreens();
  mainScreens(const mainScreens&) = delete;
  mainScreens& operator=(const mainScreens&) = delete;

  // The background into the render list; the current-window marker loaded, not yet shown.
  void addBackground();
  // The contacts window (hidden until current), the accounts' status and the conversation pane,
  // each wired to the gateway object.
  void addContactsAndConversation();
  // The strip at the bottom: key hints, the link's banner and lock, the status' note.
  void addStatusStrip();
  // The keyboard of the choice file, the chat line window, and the contacts list as the gateway's view.
  void addChatLine();
  // The main menu: the last permanent window.
  void addMenu();
  // The contacts window current with its marker on, or the marker off while a form has the screen.
  void showMain(bool shown);
  // Unwires the pieces it owns from the gateway object and the window manager and deletes them,
  // the last built first; the windows stay with the window manager.
  void takeDown();

  contactsBox& contacts() { return *contactsWindow; }
  chatInput& chat() { return *chatWindow; }
  mainMenu& menu() { return *menuWindow; }
  accountsStatus& status() { return *accounts; }
  conversationPane& pane() { return *conversation; }
  textInputKit& inputKit() { return *keyboardKit; }

 private:
  bitlbee& gateway;
  windowManager& windows;
  std::unique_ptr<drawable> background;
  std::unique_ptr<drawable> currentMarker;
  std::unique_ptr<accountsStatus> accounts;
  std::unique_ptr<linkBanner> banner;
  std::unique_ptr<keyHintLine> hints;
  std::unique_ptr<linkLock> lock;
  std::unique_ptr<conversationPane> conversation;
  std::unique_ptr<textInputKit> keyboardKit;
  // Owned by the window manager.
  contactsBox* contactsWindow = nullptr;
  chatInput* chatWindow = nullptr;
  mainMenu* menuWindow = nullptr;
  bool mainShown = false;
};
