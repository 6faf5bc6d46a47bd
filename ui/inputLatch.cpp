// The shared input latch, set at start-up so that no list window reacts before a first release.
#include "ui/inputLatch.h"

bool inputLatch = false;
