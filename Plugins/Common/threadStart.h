// Starting application threads: threadAttributes, startThread and the entry every such thread runs.
#pragma once

#include "platform/kernel.h"

// The one-field record that sets a priority.
struct threadPriority {
  int priority;
};

struct threadAttributes {
  int kind = 20;
  int priority = sceKernelGetThreadCurrentPriority();
  int stackSize = 0x20000;

  void setPriority(const threadPriority& value) { priority = value.priority; }
};

using threadFunction = int (*)(void* argument);

// Starts entry(argument) on a new thread named pthread<n> (n counts the threads started, from 1).
// Null attributes mean the defaults; kind 10 gives attribute 0, every other kind user mode.
// Returns 0 in every case: a failed creation starts nothing and is not reported.
int startThread(const threadAttributes* attributes, threadFunction entry, void* argument);

// The kernel entry of every thread startThread starts: block is the copied {entry, argument}.
int threadEntry(SceSize length, void* block);

// Test seam: the next thread started is pthread1 again, as after loading the module.
void resetThreadCounter();
