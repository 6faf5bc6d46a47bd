// The application: runs on the application thread that ModuleStartApp starts.
#pragma once

// Returns when the application has ended (after telling the host with hostAppFinished).
int appMain(void* argument);
