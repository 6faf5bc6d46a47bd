// When this client switches on again an IM account that the gateway signed off after an error and
// does not try again itself: after waits of 2, 4, 8 ... up to 60 s (reconnectSchedule's), per
// account tag; none while the gateway has said it tries again itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gateway/reconnectSchedule.h"

class accountRetries {
 public:
  explicit accountRetries(reconnectSchedule::randomSource random = reconnectSchedule::defaultRandom());

  // Times come from the program clock (platform/clock.h).
  // The account of tag signed off after an error: "account <tag> on" is due after the next wait
  // (the first after a log-in, a longer one after each sign-off since).
  void signedOff(const std::string& tag);
  // The gateway said it switches the account on itself: nothing is due for it.
  void gatewayRetries(const std::string& tag);
  // Logged in, deleted, or switched on by the user: the waits start again from the first.
  void forget(const std::string& tag);
  void clear() { entries.clear(); }
  // The tags whose wait is over, in tag order; each is due once (until the next signedOff).
  std::vector<std::string> takeDue();
  // What is left of the wait of tag; none when nothing is due for it.
  std::optional<uint32_t> remainingMs(const std::string& tag) const;
  size_t size() const { return entries.size(); }

 private:
  struct entry {
    uint32_t signOffs = 0;
    bool waiting = false;
    uint32_t startMs = 0;
    uint32_t waitMs = 0;
  };
  reconnectSchedule::randomSource random;
  std::map<std::string, entry> entries;
};
