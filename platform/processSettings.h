// The settings of the whole desktop process that the program wants: standard output's buffering,
// the crash-signal handling that writes out the trace before a crash ends the program, and the
// heap's limits. They belong to whoever owns the process, the desktop host (or a test program's
// main): a plug-in module loaded by another host must leave that host as it found it, so nothing
// in the module calls these.
#pragma once

#include <string>
#include <vector>

namespace platform {

// All three below, once, first thing in main (before anything is written to standard output).
void setUpDesktopProcess();

// Standard output that is not a terminal gathers the trace's lines in a 64 KiB buffer: a flood's
// frames trace some 4 KiB each, and the stream's own buffer (a page, on a pipe) would be written
// out several times a frame. A terminal keeps its line buffering: whoever reads along sees each
// line. Only before anything is written (the stream takes a new buffer cleanly only then).
void bufferStandardOutput();

// Lines still in standard output's buffer go out when the program crashes (segmentation fault,
// bus error, arithmetic fault, illegal instruction, abort) and at exit; the crash then proceeds
// with the handling set before (a sanitizer's report, or the default).
void flushStandardOutputOnCrash();

// Keeps the heap from holding on to memory the program has freed: blocks of 128 KiB and more
// (screen-sized surfaces, decoded images) get pages of their own that go back to the system when
// they are freed, and free space at the top of the heap beyond 128 KiB is given back. Without it
// the allocator raises both limits after the first big block is freed, and the heap keeps every
// freed megabyte resident. Every thread shares the main heap, as the console's threads share one
// (a heap of its own per thread would grow a page at a time, a system call each, whatever the
// limits say). Before the module allocates.
void setHeapLimits();

// What can be read back of the process-wide settings a module could change: standard output's
// buffering and the handlers of the crash and quit signals.
struct processSettings {
  bool lineBuffered = false;
  size_t outputBufferBytes = 0;  // 0: not chosen yet (the stream picks one at its first write)
  std::vector<std::pair<void*, int>> handlers;  // handler and flags, one per watched signal

  static processSettings now();
};

// What differs from before to after, one phrase each ("the handler of signal 11"); empty when the
// same. A buffer not yet chosen before may be chosen after: that is the stream's own doing.
std::vector<std::string> settingsChanged(const processSettings& before, const processSettings& after);

}  // namespace platform
