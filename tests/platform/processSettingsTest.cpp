// The desktop process's settings belong to its main: the kernel stand-in leaves the allocator's
// alone, and a change a module makes to the output buffering or a signal's handler is seen.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel.h"
#include "platform/processSettings.h"

namespace {
std::atomic<int> malloptCalls{0};
}  // namespace

// Every allocator setting made in this program passes here first (the program's own definition
// comes before the C library's), is counted, and goes on to the C library.
extern "C" int mallopt(int parameter, int value) {
  using function = int (*)(int, int);
  static const auto next = reinterpret_cast<function>(dlsym(RTLD_NEXT, "mallopt"));
  ++malloptCalls;
  return next != nullptr ? next(parameter, value) : 0;
}

namespace {
std::atomic<bool> threadRan{false};
int markRan(SceSize, void*) {
  threadRan = true;
  return sceKernelExitDeleteThread(0);
}
}  // namespace

TEST(processSettings, the_heap_limits_are_set_by_the_process_s_main_and_never_by_starting_a_kernel_thread) {
  const int before = malloptCalls;
  platform::setHeapLimits();
  EXPECT_GT(malloptCalls.load(), before) << "the count sees the settings";

  const int beforeThread = malloptCalls;
  const SceUID id = sceKernelCreateThread("quiet", markRan, 32, 0x10000, 0, nullptr);
  ASSERT_GT(id, 0);
  ASSERT_EQ(sceKernelStartThread(id, 0, nullptr), 0);
  for (int i = 0; i < 500 && !threadRan; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(threadRan);
  EXPECT_EQ(malloptCalls.load(), beforeThread);
}

TEST(processSettings, a_changed_signal_handler_or_output_buffering_is_named) {
  const platform::processSettings before = platform::processSettings::now();
  EXPECT_EQ(platform::settingsChanged(before, platform::processSettings::now()), std::vector<std::string>{});

  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGFPE, &ignore, &previous);
  EXPECT_EQ(platform::settingsChanged(before, platform::processSettings::now()),
            std::vector<std::string>{"the handler of signal 8"});
  sigaction(SIGFPE, &previous, nullptr);
  EXPECT_EQ(platform::settingsChanged(before, platform::processSettings::now()), std::vector<std::string>{});

  platform::processSettings chosen = before;
  chosen.outputBufferBytes = 4096;
  platform::processSettings changed = chosen;
  changed.lineBuffered = !chosen.lineBuffered;
  changed.outputBufferBytes = 1;
  EXPECT_EQ(platform::settingsChanged(chosen, changed),
            (std::vector<std::string>{"the line buffering of standard output", "the buffer of standard output"}));
  platform::processSettings notYetChosen = chosen;
  notYetChosen.outputBufferBytes = 0;
  EXPECT_TRUE(platform::settingsChanged(notYetChosen, chosen).empty()) << "the stream picks a buffer at its first write";
}
