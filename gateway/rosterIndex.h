// The roster's records by nick, in roster order: finding a contact and the sorted place of a new
// one take a few comparisons instead of a walk over the whole roster.
#pragma once

#include <list>
#include <map>

#include "gateway/contactRecord.h"
#include "gateway/rosterOrder.h"
#include "text/wideText.h"

class rosterIndex {
 public:
  using position = std::list<contactRecord>::iterator;

  // The record holding nick, or none (end) when the roster has no such nick.
  position find(const wideText& nick, position none) const;
  // Where a record for nick goes in a roster kept in this order: before the first record whose
  // nick sorts after it, or at end.
  position insertPoint(const wideText& nick, position end) const;
  // The record is in the roster under its nick; it replaces any record indexed under that nick.
  void add(position record);
  void remove(const wideText& nick);
  size_t size() const { return records.size(); }

 private:
  struct order {
    bool operator()(const wideText& a, const wideText& b) const { return nickSortsAfter(b, a); }
  };
  std::map<wideText, position, order> records;
};
