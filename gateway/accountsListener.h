// What the gateway object tells the accounts panel whenever the list of IM accounts changes.
#pragma once

#include <vector>

#include "gateway/accountRecord.h"

class accountsListener {
 public:
  virtual void notifyAccountChange(std::vector<accountRecord>& accounts) = 0;
  // An account the user added, fixed or switched on from the menu has logged in (after the
  // notifyAccountChange that marks it).
  virtual void accountLoggedInAsAsked(const accountRecord&) {}
  virtual ~accountsListener() = default;
};
