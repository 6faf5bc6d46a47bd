// The roster's records by nick (in roster order), by address and by number: finding a contact and
// the sorted place of a new one take a few comparisons instead of a walk over the whole roster.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "gateway/contactRecord.h"
#include "gateway/rosterOrder.h"
#include "text/wideText.h"

class rosterIndex {
 public:
  using position = std::list<contactRecord>::iterator;

  // The record the gateway addresses by nick now, or none (end) when no record holds it.
  position find(const wideText& nick, position none) const;
  // Where a record for nick goes in a roster kept in this order: before the first record whose
  // nick sorts after it, or at end.
  position insertPoint(const wideText& nick, position end) const;
  // The record is in the roster under its nick, address and number; under its nick it replaces
  // any record indexed there.
  void add(position record);
  // The record, in the roster already, is reached by its (new) nick; it replaces any record
  // indexed under that nick.
  void addNick(position record) { byNick.insert_or_assign(record->nick, record); }
  // The record is no longer reached by its nick (the gateway gave the nick to someone else, or
  // the record goes); another record indexed under that nick stays.
  void removeNick(position record);
  // Forgets the record altogether.
  void remove(position record);
  // Records the address the gateway gave for the record (empty: none known).
  void setAddress(position record, const std::string& address);

  // The records with this address, or none (end) when there is none; first the one reached by
  // its nick, if any.
  position findAddress(const std::string& address, position none) const;
  position findId(uint32_t id, position none) const;
  // Whether the gateway reaches this record by its nick now.
  bool addressed(position record) const;
  size_t size() const { return byNick.size(); }

 private:
  struct order {
    bool operator()(const wideText& a, const wideText& b) const { return nickSortsAfter(b, a); }
  };
  std::map<wideText, position, order> byNick;
  std::unordered_multimap<std::string, position> byAddress;
  std::unordered_map<uint32_t, position> byId;
};
