// Where the pieces of the screens sit: one constant table per screen, read by the widgets that
// place their own parts, by the start-up that builds the screens and by the tests' screen fixture,
// so that no coordinate of a piece is written twice.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

enum class screenPiece : uint8_t {
  background,
  currentMarker,      // beside the current permanent window
  contactsList,       // the list window: its selection bar's image
  contactNames,       // the names' text inside it
  conversationText,   // the shown conversation
  readerSign,         // under it: how many newer lines a reader paged back has below
  newMessageIcon,     // under the contacts: some conversation has unread lines
  accountsStatus,     // the accounts' marks, bottom right
  accountNote,        // the note about an account that is off, in the key hint's place
  keyHints,           // what the keys do on the current window
  linkBanner,         // the state of the link to the gateway, right of the hints
  linkLock,           // whether that link is encrypted
  chatLine,           // the line typed to the shown conversation
};

// A piece's top-left corner on the 480 x 272 screen; a piece sized by its image or its text has no
// size here.
struct placedPiece {
  screenPiece piece;
  Sint16 x;
  Sint16 y;
};

// The contacts window beside the conversation: what window 0 shows.
inline constexpr placedPiece contactsScreen[] = {
    {screenPiece::background, 0, 0},         {screenPiece::conversationText, 2, 6},
    {screenPiece::readerSign, 2, 220},       {screenPiece::contactsList, 385, 12},
    {screenPiece::contactNames, 382, 6},     {screenPiece::newMessageIcon, 384, 216},
    {screenPiece::currentMarker, 378, 0},
};

// The chat line under the conversation: what window 1 adds.
inline constexpr placedPiece chatScreen[] = {
    {screenPiece::chatLine, 2, 234},
};

// The strip at the bottom, seen whatever window is current.
inline constexpr placedPiece statusStrip[] = {
    {screenPiece::keyHints, 52, 255},  {screenPiece::accountNote, 52, 255},
    {screenPiece::linkBanner, 130, 255}, {screenPiece::linkLock, 413, 255},
    {screenPiece::accountsStatus, 475, 238},
};

// The chat line's width in cells.
inline constexpr int32_t chatLineColumns = 79;

// Where piece sits in table; a piece the table does not hold fails the build.
template <size_t count>
consteval SDL_Rect placeIn(const placedPiece (&table)[count], screenPiece piece) {
  for (const placedPiece& placed : table) {
    if (placed.piece == piece) return {placed.x, placed.y, 0, 0};
  }
  throw "the piece is not in this screen's table";
}
