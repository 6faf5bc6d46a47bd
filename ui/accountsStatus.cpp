// The accounts status panel: icon loading, case-insensitive lookup and right-to-left drawing.
#include "ui/accountsStatus.h"

#include "graphics/imageFile.h"
#include "graphics/surfaceBlit.h"
#include "graphics/renderList.h"
#include "text/textConversions.h"
#include "platform/trace.h"

namespace {
const char* const iconNames[] = {"toc", "toc_bw", "icq",   "icq_bw",   "jabber", "jabber_bw",
                                 "msn", "msn_bw", "yahoo", "yahoo_bw", "xmpp",   "xmpp_bw"};
}  // namespace

accountsStatus::accountsStatus() {
  platform::traceLine("accountsStatus()");
  for (const char* name : iconNames) {
    const std::string path = std::string("icons/") + name + ".png";
    SDL_Surface* image = loadImage(path.c_str());
    if (image == nullptr) platform::traceLine(std::string("Unable to load image! ") + name);
    icons.push_back(iconEntry{name, image});
  }
  source = SDL_Rect{0, 0, 0, 0};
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
  changed = true;
}

SDL_Surface* accountsStatus::findIcon(const std::string& name) const {
  for (const iconEntry& entry : icons) {
    if (entry.image != nullptr && compareIgnoreCase(entry.name, name) == 0) return entry.image;
  }
  return nullptr;
}

void accountsStatus::draw() {
  const SDL_Rect anchor = destination;
  changed = false;
  int x = anchor.x;
  const int y = anchor.y;
  for (const accountRecord& account : accounts) {
    std::string name = account.tag;
    if (account.status != accountStatus::loggedIn) name += "_bw";
    SDL_Surface* icon = findIcon(name);
    if (icon == nullptr) {
      platform::traceLine("CANT FIND ACCOUNT TYPE :" + name + ":");
      continue;
    }
    x = x - icon->w + 8;
    SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    if (screenSurface != nullptr) blitSurface(icon, nullptr, screenSurface, &at);
    x -= 2;
  }
  destination = anchor;
}
