// The module's entries: what the kernel and the host call, and the module-wide state they share.
#pragma once

#include "Plugins/Common/threadStart.h"
#include "platform/kernel.h"

// The module name as the module record holds it: the two double-quote characters belong to it.
constexpr const char* moduleName = "\"APP_wembo\"";
// The host version this module was built against.
constexpr const char* builtAgainstVersion = "0.38.11";

extern "C" {
int module_start(SceSize args, void* argp);
int module_stop(SceSize args, void* argp);
int ModuleStartApp();
int secondApplicationEntry();
}

// Logs, then blocks until module_stop deletes the exit semaphore.
int pluginMain(int argc, char** argv);

// The exit semaphore pluginMain waits on; below 0 while there is none.
SceUID currentExitSemaphore();
// What module_stop does to release pluginMain: deletes the exit semaphore.
int stopPluginMain();

// ModuleStartApp with the application entry given: tests start their own entry instead of appMain.
int startApplication(threadFunction entry);
