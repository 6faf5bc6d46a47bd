// The rule of the delayed removal of contacts that left the control channel: a contact is
// removed once it has been gone for longer than the delay, but never while its unread mark is
// set; reading its conversation starts the delay again.
#pragma once

#include <cstdint>

enum class sweepStep {
  keep,      // nothing pending, not yet due, or unread
  cameBack,  // due, but the contact joined again in time: the pending removal is dropped
  remove,    // due and still gone
};

// leaveTime: when the contact left (platform::nowMs), 0 = no removal pending.
sweepStep sweepStepFor(uint32_t leaveTime, bool left, bool unread, uint32_t now, uint32_t delayMs);

// The leave time after the user read the conversation of a contact: a pending removal counts
// from now, so the contact does not vanish the moment its messages have been seen.
uint32_t leaveTimeAfterReading(uint32_t leaveTime, uint32_t now);
