// The application's run, with a failed allocation caught before it leaves the thread.
#include "Plugins/Common/applicationGuard.h"

#include <atomic>
#include <new>

#include "Plugins/Common/hostImports.h"

namespace {
// What the application told the host, so that the guard tells it the finish only when the
// application did not. One application runs at a time.
std::atomic<bool> finishedTold{false};
std::atomic<int> startedValue{0};
hostServices guardedHost;

void tellStarted(int value) {
  startedValue = value;
  if (guardedHost.appStarted) guardedHost.appStarted(value);
}

void tellFinished(int value) {
  finishedTold = true;
  if (guardedHost.appFinished) guardedHost.appFinished(value);
}
}  // namespace

int runGuarded(applicationFunction application, const hostServices& host) {
  guardedHost = host;
  finishedTold = false;
  startedValue = 0;
  try {
    return application(hostServices{tellStarted, tellFinished});
  } catch (const std::bad_alloc&) {
    hostLog("main", 380, hostLogWarning, "the application ran out of memory and ends; the host goes on");
    if (!finishedTold) tellFinished(startedValue);
    return applicationOutOfMemory;
  }
}
