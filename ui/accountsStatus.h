// The row of per-network account icons in the lower right corner: colour when logged in, else black and
// white; when one network has several accounts, each of its icons carries its number after the badge.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "gateway/accountRecord.h"
#include "gateway/accountsListener.h"
#include "graphics/drawable.h"

class accountsStatus : public drawable, public accountsListener {
 public:
  // Loads the ten icons "icons/<name>.png"; draws straight onto the screen, so it has no surface.
  accountsStatus();
  ~accountsStatus() override;

  bool needsRedraw() override { return changed; }
  // Icons run right to left from the anchor (the destination position), one per account in list order;
  // a number takes its width more.
  void draw() override;
  // The icons and their numbers lie at and below the anchor's row.
  bool keepsRowsAlikeIn(const SDL_Rect& r) override { return r.y + r.h <= destination.y; }
  void notifyAccountChange(std::vector<accountRecord>& list) override;

  struct iconEntry {
    std::string name;
    SDL_Surface* image = nullptr;  // owned; null when the file could not be loaded
  };

  const std::vector<accountRecord>& shownAccounts() const { return accounts; }
  // For each account, its place (from 1, in list order) among the accounts of its network, found
  // by the tag ignoring case; 0 for an account that is the only one of its network.
  static std::vector<int> accountNumbers(const std::vector<accountRecord>& list);
  const std::vector<iconEntry>& iconEntries() const { return icons; }

 private:
  // The first loaded icon whose name equals name ignoring case, or null.
  SDL_Surface* findIcon(const std::string& name) const;

  bool changed = false;
  std::vector<accountRecord> accounts;
  std::vector<iconEntry> icons;
};
