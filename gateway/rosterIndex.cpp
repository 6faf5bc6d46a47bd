// The indexes of the roster.
#include "gateway/rosterIndex.h"

rosterIndex::position rosterIndex::find(const wideText& nick, position none) const {
  const auto found = byNick.find(nick);
  return found == byNick.end() ? none : found->second;
}

// upper_bound passes over keys equal to nick, so a new record goes after one already holding the
// same nick; with amy and bob indexed, bea goes before bob's record.
rosterIndex::position rosterIndex::insertPoint(const wideText& nick, position end) const {
  const auto after = byNick.upper_bound(nick);
  return after == byNick.end() ? end : after->second;
}

void rosterIndex::add(position record) {
  byNick.insert_or_assign(record->nick, record);
  byId.insert_or_assign(record->id, record);
  if (!record->address.empty()) byAddress.emplace(record->address, record);
}

// Erases only if the entry still points at this record, so a record that has since taken the nick
// over stays reachable by it.
void rosterIndex::removeNick(position record) {
  const auto found = byNick.find(record->nick);
  if (found != byNick.end() && found->second == record) byNick.erase(found);
}

// removeNick runs first, while record->nick is still the indexed key; setAddress with an empty
// address then drops the address entry and clears the record's address.
void rosterIndex::remove(position record) {
  removeNick(record);
  byId.erase(record->id);
  setAddress(record, {});
}

// The entry is found under the old address, so it must go before record->address changes; of
// several records sharing that address, only this one's entry is erased.
void rosterIndex::setAddress(position record, const std::string& address) {
  auto [first, last] = byAddress.equal_range(record->address);
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second == record) {
      byAddress.erase(entry);
      break;
    }
  }
  record->address = address;
  if (!address.empty()) byAddress.emplace(address, record);
}

// Failing a record reached by its nick, the first record met under the address is returned.
rosterIndex::position rosterIndex::findAddress(const std::string& address, position none) const {
  if (address.empty()) return none;
  auto [first, last] = byAddress.equal_range(address);
  position found = none;
  for (auto entry = first; entry != last; ++entry) {
    if (addressed(entry->second)) return entry->second;
    if (found == none) found = entry->second;
  }
  return found;
}

rosterIndex::position rosterIndex::findId(uint32_t id, position none) const {
  const auto found = byId.find(id);
  return found == byId.end() ? none : found->second;
}

bool rosterIndex::addressed(position record) const {
  const auto found = byNick.find(record->nick);
  return found != byNick.end() && found->second == record;
}
