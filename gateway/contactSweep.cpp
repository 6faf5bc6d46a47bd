// When a contact that left is removed from the roster.
#include "gateway/contactSweep.h"

sweepStep sweepStepFor(uint32_t leaveTime, bool left, bool unread, uint32_t now, uint32_t delayMs) {
  if (leaveTime == 0 || now - leaveTime <= delayMs) return sweepStep::keep;
  // Messages the user has not read are never swept away with their contact.
  if (unread) return sweepStep::keep;
  return left ? sweepStep::remove : sweepStep::cameBack;
}

uint32_t leaveTimeAfterReading(uint32_t leaveTime, uint32_t now) {
  if (leaveTime == 0) return 0;
  // 0 means "nothing pending", so a clock that reads 0 still gives a pending time.
  return now == 0 ? 1 : now;
}
