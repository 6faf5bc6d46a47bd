// The quit request: one flag, and the idle wait woken when it is set.
#include "platform/quitRequest.h"

#include <atomic>

#include "platform/frameWake.h"

namespace platform {
namespace {
std::atomic<bool> quitFlag{false};
}  // namespace

bool quitRequested() { return quitFlag; }

void requestQuit() {
  quitFlag = true;
  wakeIdleWait();
}

void resetQuitRequest() { quitFlag = false; }

}  // namespace platform
