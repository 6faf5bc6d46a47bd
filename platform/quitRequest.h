// The request to end the run: the window closed, SIGTERM/SIGINT, a script's end, the menu's quit.
// Apart from the controller so that the idle wait (platform/frameWake.h) needs no SDL.
#pragma once

namespace platform {

// True once the window was closed, SIGTERM/SIGINT arrived, or a script ended or asked to quit.
bool quitRequested();
// Also ends a running idle wait; safe in a signal handler.
void requestQuit();
// Test seam: forgets an earlier quit request.
void resetQuitRequest();

}  // namespace platform
