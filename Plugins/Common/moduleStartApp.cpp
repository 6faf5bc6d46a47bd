// The host's entries of the library "Sondrake_APP": ModuleStartApp and the second application entry.
#include "Plugins/Common/applicationGuard.h"
#include "Plugins/Common/hostImports.h"
#include "Plugins/Common/moduleEntries.h"
#include "app/appMain.h"

int startApplication(threadFunction entry) {
  sceKernelDelayThread(1000000);
  const int free = sceKernelTotalFreeMemSize();
  hostLog("main", 366, hostLogInformation, "ModuleStartApp(): Available memory: %dbytes (%dKB or %dMB)", free,
          free >> 10, free >> 20);
  threadAttributes attributes;
  attributes.setPriority(threadPriority{45});
  startThread(&attributes, entry, nullptr);
  return 0;
}

namespace {
// The application thread: appMain with the host's functions it uses, guarded so that running out
// of memory ends the application but not the host.
int runApplication(void* /*argument*/) { return runGuarded(appMain, hostServices{hostAppStarted, hostAppFinished}); }
}  // namespace

extern "C" int ModuleStartApp() { return startApplication(runApplication); }

extern "C" int secondApplicationEntry() { return 0; }
