// What the gateway object tells the always-visible connection line about its link to the gateway.
#pragma once

#include <string>

class linkListener {
 public:
  // What the user must know about the link, in one short line: lost and when it is tried again,
  // being tried, or given up. Empty while the link is up: nothing is shown then.
  virtual void linkStateChanged(const std::string& text) = 0;
  // Whether the user can have the next attempt made at once (gateway.tryNow()).
  virtual void tryNowOffered(bool offered) { (void)offered; }
  virtual ~linkListener() = default;
};
