// The index of the roster by nick.
#include "gateway/rosterIndex.h"

rosterIndex::position rosterIndex::find(const wideText& nick, position none) const {
  const auto found = records.find(nick);
  return found == records.end() ? none : found->second;
}

rosterIndex::position rosterIndex::insertPoint(const wideText& nick, position end) const {
  const auto after = records.upper_bound(nick);
  return after == records.end() ? end : after->second;
}

void rosterIndex::add(position record) { records.insert_or_assign(record->nick, record); }

void rosterIndex::remove(const wideText& nick) { records.erase(nick); }
