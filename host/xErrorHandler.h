// X errors of the plug-in's window, survived: a window destroyed outright (no close request) ends
// the run the way a close does, instead of Xlib's default handler exiting the process with status 1.
#pragma once

// Installs the handler; SDL, started later by the plug-in, passes the errors it does not handle on
// to it. The first error is reported on standard error and asks the run to end; later ones are only
// counted, since SDL keeps touching the gone window until the run is over.
void surviveXErrors();
