// No desktop window (the build of the layers without SDL): no input waits and nothing to wait on.
#include "platform/desktopEvents.h"

namespace platform {

bool desktopEventsWaiting() { return false; }

int desktopEventDescriptor() { return -1; }

}  // namespace platform
