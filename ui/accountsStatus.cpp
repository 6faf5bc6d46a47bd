// The accounts status panel: icon loading, case-insensitive lookup, numbering and right-to-left drawing.
#include "ui/accountsStatus.h"

#include <algorithm>

#include "graphics/imageFile.h"
#include "graphics/surfaceBlit.h"
#include "graphics/renderList.h"
#include "graphics/textDrawing.h"
#include "graphics/textSurface.h"
#include "text/textConversions.h"
#include "platform/clock.h"
#include "platform/trace.h"
#include "ui/oneLineText.h"

namespace {
// Each network has a colour name and a "_bw" name; draw appends "_bw" for accounts that are not
// logged in, and findIcon matches names ignoring case.
const char* const iconNames[] = {"toc", "toc_bw", "icq",   "icq_bw",   "jabber", "jabber_bw",
                                 "msn", "msn_bw", "yahoo", "yahoo_bw", "xmpp",   "xmpp_bw"};
constexpr int cellWidth = 6, cellHeight = 10;
// Every icon leaves this many empty columns at its right for the next one to overlap.
constexpr int overlap = 8;
constexpr uint32_t numberInk = 0x1E222AFF, greyNumberInk = 0x4A5160FF;

// Draws number's digits with their bottom row at bottom, from x on.
void drawNumber(int number, int x, int bottom, uint32_t colour) {
  const std::string digits = std::to_string(number);
  const int width = cellWidth * static_cast<int>(digits.size());
  // The digits are rendered into a temporary surface, one cellWidth-wide glyph each, blitted with
  // its top at bottom minus cellHeight, then freed; nothing is drawn if the surface cannot be made
  // or there is no screen.
  SDL_Surface* text = createTextSurface(width, cellHeight, "account number");
  if (text == nullptr || screenSurface == nullptr) {
    if (text != nullptr) SDL_FreeSurface(text);
    return;
  }
  for (size_t n = 0; n < digits.size(); ++n) {
    drawGlyph(static_cast<uint32_t*>(text->pixels), text->w, text->h, cellWidth * static_cast<int>(n), 0,
              static_cast<uint32_t>(digits[n]), colour);
  }
  SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(bottom - cellHeight), 0, 0};
  blitSurface(text, nullptr, screenSurface, &at);
  SDL_FreeSurface(text);
}
}  // namespace

// Only tags shared by more than one account, compared ignoring case, get numbers, by position
// among the equal tags: "icq", "ICQ", "msn" give 1, 2, 0. Every pair is compared, so the cost
// grows with the square of the list length.
std::vector<int> accountsStatus::accountNumbers(const std::vector<accountRecord>& list) {
  std::vector<int> numbers(list.size(), 0);
  for (size_t n = 0; n < list.size(); ++n) {
    int before = 0, all = 0;
    for (size_t other = 0; other < list.size(); ++other) {
      if (compareIgnoreCase(list[other].tag, list[n].tag) != 0) continue;
      all += 1;
      if (other < n) before += 1;
    }
    if (all > 1) numbers[n] = before + 1;
  }
  return numbers;
}

accountsStatus::accountsStatus() {
  platform::traceLine("accountsStatus()");
  for (const char* name : iconNames) {
    const std::string path = std::string("icons/") + name + ".png";
    SDL_Surface* image = loadImage(path.c_str());
    // A missing image is traced but still stored as null, so findIcon passes over it and the
    // account is skipped when drawn.
    if (image == nullptr) platform::traceLine(std::string("Unable to load image! ") + name);
    icons.push_back(iconEntry{name, image});
  }
  source = SDL_Rect{0, 0, 0, 0};
  // destination.x is the right edge the icons are laid out leftward from.
  destination = screenRect;
}

accountsStatus::~accountsStatus() {
  for (iconEntry& entry : icons) {
    if (entry.image != nullptr) SDL_FreeSurface(entry.image);
  }
}

void accountsStatus::notifyAccountChange(std::vector<accountRecord>& list) {
  platform::traceLine("accountsStatus::notifyAccountChange()");
  accounts = list;
  const std::string problem = noteFor(accounts);
  // A problem note wins and cancels any running logged-in note; with no problem, a running
  // logged-in note is kept until its time ends, otherwise the note is cleared.
  if (!problem.empty()) {
    note = problem;
    noteInk = noteColour;
    loggedInNoteEndsMs.reset();
  } else if (!loggedInNoteEndsMs) {
    note.clear();
  }
  changed = true;
}

void accountsStatus::accountLoggedInAsAsked(const accountRecord& account) {
  // A logged-in note never replaces a problem note.
  if (!noteFor(accounts).empty()) return;
  note = account.name + " is logged in";
  noteInk = loggedInColour;
  loggedInNoteEndsMs = platform::nowMs() + loggedInNoteMs;
  changed = true;
}

bool accountsStatus::loggedInNoteOver() const {
  return loggedInNoteEndsMs && static_cast<int32_t>(platform::nowMs() - *loggedInNoteEndsMs) >= 0;
}

const std::string& accountsStatus::shownNote() const {
  static const std::string none;
  // A static empty string lets the caller hold the returned reference in both cases.
  return loggedInNoteOver() ? none : note;
}

void accountsStatus::placeNote(Sint16 x, Sint16 y) { notePlace = SDL_Rect{x, y, 0, 0}; }

// Only the first off or failed account in list order is reported; "off" says it comes back by
// itself, and "failed" points to the menu.
std::string accountsStatus::noteFor(const std::vector<accountRecord>& list) {
  for (const accountRecord& account : list) {
    // R in the main menu opens the account's own menu (switch on, fix, remove).
    if (account.status == accountStatus::off) return account.name + " off, coming back: " + account.reason;
    if (account.status == accountStatus::failed) return account.name + " off (menu, R): " + account.reason;
  }
  return {};
}

void accountsStatus::drawNote(int right) {
  // The note is limited both to noteColumns and to the columns left of right, which is the x of
  // the leftmost icon drawn.
  drawOneLine(noteLine, note, notePlace.x, notePlace.y, std::min<int>(noteColumns, (right - notePlace.x) / cellWidth),
              noteInk);
}

SDL_Surface* accountsStatus::findIcon(const std::string& name) const {
  for (const iconEntry& entry : icons) {
    if (entry.image != nullptr && compareIgnoreCase(entry.name, name) == 0) return entry.image;
  }
  return nullptr;
}

void accountsStatus::draw() {
  // An expired logged-in note is dropped before drawing, so it no longer appears.
  if (loggedInNoteOver()) {
    loggedInNoteEndsMs.reset();
    note.clear();
  }
  const SDL_Rect anchor = destination;
  changed = false;
  int x = anchor.x;
  const int y = anchor.y;
  const std::vector<int> numbers = accountNumbers(accounts);
  for (size_t n = 0; n < accounts.size(); ++n) {
    const accountRecord& account = accounts[n];
    const bool loggedIn = account.status == accountStatus::loggedIn;
    std::string name = account.tag;
    if (!loggedIn) name += "_bw";
    SDL_Surface* icon = findIcon(name);
    if (icon == nullptr) {
      platform::traceLine("CANT FIND ACCOUNT TYPE :" + name + ":");
      // An account whose icon is missing takes no room, and its number is not drawn.
      continue;
    }
    // The number sits right after the badge, in the room the icon moves left to make.
    if (numbers[n] > 0) x -= cellWidth * static_cast<int>(std::to_string(numbers[n]).size());
    // For example, with x at 320, a 24-pixel icon and number 2: 320-6 = 314, then 314-24+8 = 298
    // for the icon, the number at 298+24-8 = 314, then x becomes 296 for the next icon.
    x = x - icon->w + overlap;
    SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    if (screenSurface != nullptr) blitSurface(icon, nullptr, screenSurface, &at);
    if (numbers[n] > 0) drawNumber(numbers[n], x + icon->w - overlap, y + icon->h, loggedIn ? numberInk : greyNumberInk);
    x -= 2;
  }
  drawNote(x);
  destination = anchor;
}
