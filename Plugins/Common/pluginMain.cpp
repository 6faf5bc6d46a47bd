// pluginMain: the start-up log lines, then the wait on the exit semaphore.
#include <atomic>
#include <cstring>

#include "Plugins/Common/hostImports.h"
#include "Plugins/Common/moduleEntries.h"

namespace {
// Written by "user_main", deleted from the host's thread by module_stop.
std::atomic<SceUID> exitSemaphore{-1};
}  // namespace

SceUID currentExitSemaphore() { return exitSemaphore; }

int pluginMain(int /*argc*/, char** /*argv*/) {
  const int free = sceKernelTotalFreeMemSize();
  hostLog("../../Plugins/Common", 21, hostLogInformation, "main('%s'): Available memory: %dbytes (%dKB or %dMB)",
          moduleName, free, free >> 10, free >> 20);
  hostLog("../../Plugins/Common", 22, hostLogInformation,
          "main: Plugin '%s' Compiled against version Sondrake Version %s", moduleName, builtAgainstVersion);
  if (std::strcmp(hostVersion(), builtAgainstVersion) != 0) {
    hostLog("../../Plugins/Common", 27, hostLogWarning,
            "**WARNING**: Plugin '%s' compiled against Sondrake Version '%s', but this is Sondrake Version '%s'",
            moduleName, builtAgainstVersion, hostVersion());
  }
  exitSemaphore = sceKernelCreateSema(moduleName, 0, 0, 1, nullptr);
  sceKernelWaitSema(exitSemaphore, 1, nullptr);
  hostLog("../../Plugins/Common", 34, hostLogInformation, "main('%s'): Unblocked; exiting.", moduleName);
  return 0;
}

int stopPluginMain() {
  // module_stop can come before "user_main" has made its semaphore: on the desktop nothing orders
  // the two threads, so wait a little for it rather than leave "user_main" blocked for ever.
  for (int i = 0; i < 200 && exitSemaphore < 0; ++i) sceKernelDelayThread(10000);
  return sceKernelDeleteSema(exitSemaphore.exchange(-1));
}
