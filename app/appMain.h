// The application: runs on the application thread that the plug-in frame starts.
#pragma once

#include "app/hostServices.h"

// Returns when the application has ended (after telling the host with host.appFinished).
int appMain(const hostServices& host);
