// The screens of a run built step by step from the layout tables, in the start-up's order.
#include "app/mainScreens.h"

#include "gateway/bitlbee.h"
#include "graphics/compactImage.h"
#include "graphics/renderList.h"
#include "keyboards/keyboardChoice.h"
#include "ui/chatInput.h"
#include "ui/contactsBox.h"
#include "ui/mainMenu.h"
#include "ui/screenLayout.h"
#include "ui/windowManager.h"

namespace {
// Passed to the chat line as the colour of its text.
constexpr uint32_t chatColour = 0x000000FF;

// A permanent window: hidden until it is made current, drawn in list order, owned by windows.
template <typename shown>
shown* appendHidden(windowManager& windows, std::unique_ptr<shown> item) {
  // The pointer is taken before the move because item is empty afterwards; the window manager owns
  // the object and the caller keeps only this pointer. Hiding comes before the render list so the
  // window is not drawn until it is made current.
  shown* kept = item.get();
  kept->hide();
  addToRenderList(kept);
  windows.append(std::move(item));
  return kept;
}

// Only the rectangle's corner is used; its width and height are not passed on.
void place(drawable& piece, const SDL_Rect& at) { piece.setPosition(at.x, at.y); }

// Out of the render list, then deleted.
template <typename piece>
void takeOff(std::unique_ptr<piece>& item) {
  // A piece never built, or already taken off, is skipped, so takeDown can run again from the
  // destructor. Leaving the render list before the reset means the list never holds a deleted
  // piece.
  if (!item) return;
  removeFromRenderList(item.get());
  item.reset();
}
}  // namespace

mainScreens::mainScreens(bitlbee& gateway, windowManager& windows) : gateway(gateway), windows(windows) {}

mainScreens::~mainScreens() { takeDown(); }

void mainScreens::addBackground() {
  background = std::make_unique<compactImage>("./pics/bg.png");
  addToRenderList(background.get());
  // Loaded but kept out of the render list; showMain adds and removes it.
  currentMarker = std::make_unique<drawable>("./pics/current.png");
}

void mainScreens::addContactsAndConversation() {
  constexpr SDL_Rect list = placeIn(contactsScreen, screenPiece::contactsList);
  contactsWindow =
      appendHidden(windows, std::make_unique<contactsBox>(gateway, windows, list.x, list.y, "./pics/select_chat.png"));
  accounts = std::make_unique<accountsStatus>();
  place(*accounts, placeIn(statusStrip, screenPiece::accountsStatus));
  conversation = std::make_unique<conversationPane>();
  // The conversation pane is both the gateway's view and the contacts window's pager.
  gateway.setConversationView(conversation.get());
  contactsWindow->setPager(conversation.get());
  // accounts must exist before addStatusStrip, which places its note and has the hints give way to
  // it.
  gateway.setAccountsListener(accounts.get());
  addToRenderList(accounts.get());
}

void mainScreens::addStatusStrip() {
  banner = std::make_unique<linkBanner>();
  place(*banner, placeIn(statusStrip, screenPiece::linkBanner));
  addToRenderList(banner.get());
  gateway.setLinkListener(banner.get());
  // The hints give way to the banner, and the note about an account that is off takes their place.
  hints = std::make_unique<keyHintLine>(banner.get());
  place(*hints, placeIn(statusStrip, screenPiece::keyHints));
  addToRenderList(hints.get());
  constexpr SDL_Rect note = placeIn(statusStrip, screenPiece::accountNote);
  accounts->placeNote(note.x, note.y);
  hints->giveWayTo(accounts.get());
  windows.setKeyHintLine(hints.get());
  lock = std::make_unique<linkLock>();
  place(*lock, placeIn(statusStrip, screenPiece::linkLock));
  addToRenderList(lock.get());
  gateway.addSecurityListener(lock.get());
}

void mainScreens::addChatLine() {
  // keyboardKit must outlive the chat line and the main menu, which both take it by reference, so
  // addChatLine has to come before addMenu.
  const keyboardKind keyboard = keyboardKindOf(readChoiceWord(keyboardChoicePath));
  keyboardKit = std::make_unique<textInputKit>(makeKeyboard(keyboard), keyboard);
  constexpr SDL_Rect line = placeIn(chatScreen, screenPiece::chatLine);
  chatWindow = appendHidden(
      windows, std::make_unique<chatInput>(gateway, windows, *keyboardKit, chatLineColumns, line.x, line.y, chatColour));
  // contactsWindow is null unless addContactsAndConversation ran first.
  gateway.setContactsView(contactsWindow);
}

void mainScreens::addMenu() {
  // Unlike the windows from appendHidden, the menu is not hidden here.
  auto menu = std::make_unique<mainMenu>(gateway, windows, *keyboardKit);
  menuWindow = menu.get();
  addToRenderList(menuWindow);
  windows.append(std::move(menu));
  windows.markMenu(&menuWindow->returnTo);
}

void mainScreens::showMain(bool shown) {
  // A repeated call with the same value does nothing, so the marker is never added to the render
  // list twice.
  if (mainShown == shown) return;
  mainShown = shown;
  if (!shown) {
    removeFromRenderList(currentMarker.get());
    windows.setCurrentMarker(nullptr);
    return;
  }
  place(*currentMarker, placeIn(contactsScreen, screenPiece::currentMarker));
  addToRenderList(currentMarker.get());
  windows.setCurrentMarker(currentMarker.get());
  windows.setCurrent(windowName::contacts);
  windows.refreshKeyHint();
}

void mainScreens::takeDown() {
  // Listeners are unwired while their objects still exist, so the gateway never calls into a
  // deleted one.
  if (banner) gateway.setLinkListener(nullptr);
  if (lock) gateway.removeSecurityListener(lock.get());
  windows.setKeyHintLine(nullptr);
  // Deleted in the reverse of the build order; hints go before banner because they point to it.
  takeOff(lock);
  takeOff(hints);
  takeOff(banner);
  takeOff(accounts);
  takeOff(currentMarker);
  takeOff(background);
  keyboardKit.reset();
  conversation.reset();
}
