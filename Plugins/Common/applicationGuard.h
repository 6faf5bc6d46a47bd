// Runs the application so that running out of memory never ends the host's process: a failed
// allocation throws std::bad_alloc, which would otherwise leave the application's thread and end
// the whole process (the media application with it).
#pragma once

#include "app/hostServices.h"

using applicationFunction = int (*)(const hostServices& host);

// Runs application with host. When an allocation fails inside it, the application's objects are
// given back as the stack unwinds, the host's log says so, and the host is told that the
// application finished (once: not again when the application had told it already); the result is
// then applicationOutOfMemory.
constexpr int applicationOutOfMemory = 1;
int runGuarded(applicationFunction application, const hostServices& host);
