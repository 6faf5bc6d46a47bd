// The row of per-network account icons in the lower right corner: colour when logged in, else black and
// white; when one network has several accounts, each of its icons carries its number after the badge.
// Left of them in the strip, a red note says which account is off and why.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "gateway/accountRecord.h"
#include "gateway/accountsListener.h"
#include "graphics/drawable.h"
#include "text/textLayout.h"

class accountsStatus : public drawable, public accountsListener {
 public:
  // Loads the ten icons "icons/<name>.png"; draws straight onto the screen, so it has no surface.
  accountsStatus();
  ~accountsStatus() override;

  // Also once the note about an account that logged in has been shown long enough.
  bool needsRedraw() override { return changed || loggedInNoteOver(); }
  // Icons run right to left from the anchor (the destination position), one per account in list order;
  // a number takes its width more.
  void draw() override;
  void notifyAccountChange(std::vector<accountRecord>& list) override;
  // "<address> is logged in" in the note's place for loggedInNoteMs, unless an account is off.
  void accountLoggedInAsAsked(const accountRecord& account) override;
  // Where the note starts (the strip's text row); it stops short of the icons.
  void placeNote(Sint16 x, Sint16 y);

  static constexpr int32_t noteColumns = 66;
  static constexpr uint32_t noteColour = 0xC00000FF;
  static constexpr uint32_t loggedInColour = 0x085400FF;
  // How long "<address> is logged in" stays.
  static constexpr uint32_t loggedInNoteMs = 8000;
  // What the note says for the first account that is off after an error or failed, in list
  // order, with the gateway's reason; empty when every account is on or off on purpose.
  static std::string noteFor(const std::vector<accountRecord>& list);
  // Empty once the note about an account that logged in has been shown long enough.
  const std::string& shownNote() const;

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
  // The note about an account that logged in has been shown long enough (the next draw drops it).
  bool loggedInNoteOver() const;
  // The first loaded icon whose name equals name ignoring case, or null.
  SDL_Surface* findIcon(const std::string& name) const;
  // The note from its place to short of right.
  void drawNote(int right);

  bool changed = false;
  std::vector<accountRecord> accounts;
  std::vector<iconEntry> icons;
  std::string note;
  uint32_t noteInk = noteColour;
  // While a log-in note is shown: when it goes.
  std::optional<uint32_t> loggedInNoteEndsMs;
  SDL_Rect notePlace{0, 0, 0, 0};
  textLayout noteLine{noteColumns, 1};
};
