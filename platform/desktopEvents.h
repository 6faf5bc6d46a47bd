// What the idle wait (platform/frameWake.h) asks of the desktop's window: whether input waits, and
// the descriptor it arrives on. desktopEvents.cpp answers with SDL; a build without a desktop
// (the layers without SDL, a console port) links noDesktopEvents.cpp instead.
#pragma once

namespace platform {

// Reads what the desktop's connection holds into the window's queue (a close request there
// becomes a quit request); true when input waits in the queue.
bool desktopEventsWaiting();

// The descriptor the desktop's events arrive on, or -1 when there is none to wait on.
int desktopEventDescriptor();

}  // namespace platform
