// The console kernel operations the plug-in uses, under the console's names, on std::thread and POSIX.
// Threads, semaphores, sleeps, free memory; plus what the desktop host needs to run a module:
// module exit handlers and waiting for the module's threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using SceUID = int;
using SceSize = unsigned int;
using SceUInt = unsigned int;
using SceKernelThreadEntry = int (*)(SceSize args, void* argp);

struct SceKernelThreadOptParam;
struct SceKernelSemaOptParam;

// Error results of this stand-in: negative, as the console kernel's are.
enum kernelError : int {
  kernelErrorIllegalArgument = -1,
  kernelErrorUnknownThread = -2,
  kernelErrorUnknownSemaphore = -3,
  kernelErrorNotDormant = -4,
  kernelErrorNotKernelThread = -5,
  kernelErrorWaitTimeout = -6,
  kernelErrorWaitDelete = -7,
};

// Thread attribute bit of a user-mode thread.
constexpr SceUInt PSP_THREAD_ATTR_USER = 0x80000000u;

// What sceKernelReferThreadStatus reports (the fields the program and its tests look at).
struct SceKernelThreadInfo {
  char name[32];
  SceUInt attr;
  int initPriority;
  int currentPriority;
  int stackSize;
};

// Creates a dormant thread. Returns its id (> 0) or a kernelError. The stack size is recorded;
// the thread itself gets the desktop's default stack, which desktop libraries and sanitizers need.
SceUID sceKernelCreateThread(const char* name, SceKernelThreadEntry entry, int initPriority, int stackSize,
                             SceUInt attr, SceKernelThreadOptParam* option);
// Starts a dormant thread; the args bytes at argp are copied for the new thread.
int sceKernelStartThread(SceUID thid, SceSize args, void* argp);
// Deletes the calling thread when its entry returns, which its callers do at once: a desktop
// thread cannot be ended from inside without unwinding its stack.
int sceKernelExitDeleteThread(int status);
// The calling thread's priority; a thread the kernel did not create counts as priority 32,
// the console's usual priority of a program's main thread.
int sceKernelGetThreadCurrentPriority();
SceUID sceKernelGetThreadId();
int sceKernelReferThreadStatus(SceUID thid, SceKernelThreadInfo* info);

SceUID sceKernelCreateSema(const char* name, SceUInt attr, int initVal, int maxVal, SceKernelSemaOptParam* option);
// Waits until the count reaches signal and takes it. Returns 0, kernelErrorWaitDelete when the
// semaphore is deleted during the wait, or kernelErrorWaitTimeout. timeout: microseconds, null = none.
int sceKernelWaitSema(SceUID semaid, int signal, SceUInt* timeout);
int sceKernelSignalSema(SceUID semaid, int signal);
int sceKernelDeleteSema(SceUID semaid);

int sceKernelDelayThread(SceUInt delay);
// There are no kernel callbacks on the desktop, so this sleeps like sceKernelDelayThread.
int sceKernelDelayThreadCB(SceUInt delay);

// Free memory: the system's MemAvailable (from /proc/meminfo) in bytes, clamped to INT_MAX.
int sceKernelTotalFreeMemSize();

namespace platform {

// What the module registers to run at exit (SDL_Quit, say). The handlers run, last registered
// first, when the module's start-up thread ends (runModuleExitHandlers), never at the host's exit.
void registerModuleExitHandler(void (*handler)());
void runModuleExitHandlers();

// Hands the heap's free pages back to the system (the blocks stay the allocator's). Start-up
// decodes images and frees the decoded copies; their pages would otherwise stay resident between
// the blocks that live on.
void releaseFreeHeapPages();

// Threads started by the kernel that have not ended yet.
int runningKernelThreads();
// Waits until at most `count` kernel threads are running, or until `orWhen` (if given) holds after
// a wakeKernelThreadWaiters; false when the time ran out first.
bool waitForKernelThreads(int count, uint32_t timeoutMs, const std::function<bool()>& orWhen = {});
// Wakes the waits above so that they look at their orWhen again.
void wakeKernelThreadWaiters();

}  // namespace platform
