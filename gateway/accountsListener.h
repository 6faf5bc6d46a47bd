// What the gateway object tells the accounts panel whenever the list of IM accounts changes.
#pragma once

#include <vector>

#include "gateway/accountRecord.h"

class accountsListener {
 public:
  virtual void notifyAccountChange(std::vector<accountRecord>& accounts) = 0;
  virtual ~accountsListener() = default;
};
