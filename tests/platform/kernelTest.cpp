// The kernel stand-in: threads, semaphores, free memory and module exit handlers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel.h"
#include "platform/processSettings.h"

namespace {

// What the started thread saw of itself; done is stored last, so once the main thread sees it true
// the other fields are already written.
struct seenByThread {
  std::atomic<bool> done{false};
  SceKernelThreadInfo info{};
  int priority = 0;
  std::string block;
};
seenByThread seen;

// Copies exactly args bytes from argp, embedded NULs included, then ends and deletes its own
// kernel thread.
int recordingEntry(SceSize args, void* argp) {
  sceKernelReferThreadStatus(sceKernelGetThreadId(), &seen.info);
  seen.priority = sceKernelGetThreadCurrentPriority();
  seen.block.assign(static_cast<const char*>(argp), args);
  seen.done = true;
  return sceKernelExitDeleteThread(0);
}

// Holds its thread until released, so a second start meets a thread that is still running.
std::atomic<bool> releaseHeldThread{false};
// Polls the release flag every millisecond, keeping its thread running until the test lets it go.
int heldEntry(SceSize, void*) {
  while (!releaseHeldThread) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return sceKernelExitDeleteThread(0);
}

// Polls up to 500 times 2 ms, about a second, and returns the flag as it then stands.
bool waitFor(const std::atomic<bool>& flag) {
  for (int i = 0; i < 500 && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return flag;
}

}  // namespace

TEST(kernel, a_started_thread_runs_with_its_name_priority_attribute_and_a_copy_of_its_argument_block) {
  // Priority 45, stack 0x40000 and attribute 0 are the values the thread must later report about
  // itself.
  const SceUID id = sceKernelCreateThread("user_main", recordingEntry, 45, 0x40000, 0, nullptr);
  ASSERT_GT(id, 0);
  // Thirteen bytes: "first", a NUL, "second" and the closing NUL, all of which the thread must
  // receive.
  char block[] = "first\0second";
  ASSERT_EQ(sceKernelStartThread(id, sizeof block, block), 0);
  std::memset(block, 'x', sizeof block);  // the thread must see the copy, not this buffer
  ASSERT_TRUE(waitFor(seen.done));
  EXPECT_STREQ(seen.info.name, "user_main");
  EXPECT_EQ(seen.info.attr, 0u);
  EXPECT_EQ(seen.info.initPriority, 45);
  EXPECT_EQ(seen.info.stackSize, 0x40000);
  EXPECT_EQ(seen.priority, 45);
  EXPECT_EQ(seen.block, std::string("first\0second", sizeof block));
  // The thread's own exit-and-delete must have finished before the id is checked as gone.
  ASSERT_TRUE(platform::waitForKernelThreads(0, 2000));
  SceKernelThreadInfo after{};
  EXPECT_EQ(sceKernelReferThreadStatus(id, &after), kernelErrorUnknownThread) << "exit-and-delete removes it";
}

TEST(kernel, thread_creation_refuses_bad_arguments_and_a_thread_starts_only_once) {
  // A null name, a null entry, priority 0 and stack size 0 are each refused with a negative
  // result.
  EXPECT_LT(sceKernelCreateThread(nullptr, recordingEntry, 32, 0x1000, 0, nullptr), 0);
  EXPECT_LT(sceKernelCreateThread("t", nullptr, 32, 0x1000, 0, nullptr), 0);
  EXPECT_LT(sceKernelCreateThread("t", recordingEntry, 0, 0x1000, 0, nullptr), 0);
  EXPECT_LT(sceKernelCreateThread("t", recordingEntry, 32, 0, 0, nullptr), 0);
  EXPECT_EQ(sceKernelStartThread(999999, 0, nullptr), kernelErrorUnknownThread);
  releaseHeldThread = false;
  const SceUID id = sceKernelCreateThread("once", heldEntry, 32, 0x1000, 0, nullptr);
  ASSERT_EQ(sceKernelStartThread(id, 0, nullptr), 0);
  // heldEntry is still looping, so the second start finds the thread not dormant.
  EXPECT_EQ(sceKernelStartThread(id, 0, nullptr), kernelErrorNotDormant);
  // Released and waited for so no running thread outlives this test.
  releaseHeldThread = true;
  ASSERT_TRUE(platform::waitForKernelThreads(0, 2000));
}

TEST(kernel, a_thread_the_kernel_did_not_create_has_priority_32_and_cannot_exit_delete) {
  // The test's own thread, not made by sceKernelCreateThread, reads as id 0 with priority 32.
  EXPECT_EQ(sceKernelGetThreadCurrentPriority(), 32);
  EXPECT_EQ(sceKernelGetThreadId(), 0);
  EXPECT_EQ(sceKernelExitDeleteThread(0), kernelErrorNotKernelThread);
}

TEST(kernel, deleting_a_semaphore_releases_its_waiter_with_the_delete_result) {
  // Count starts at 0 with a maximum of 1, so the waiter blocks until something happens to the
  // semaphore.
  const SceUID sema = sceKernelCreateSema("\"APP_wembo\"", 0, 0, 1, nullptr);
  ASSERT_GT(sema, 0);
  std::atomic<int> result{1};
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    result = sceKernelWaitSema(sema, 1, nullptr);
    done = true;
  });
  // Gives the waiter time to block before the delete.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done) << "nothing signalled it yet";
  EXPECT_EQ(sceKernelDeleteSema(sema), 0);
  waiter.join();
  // Deleting wakes the blocked waiter with kernelErrorWaitDelete, after which the id is unknown to
  // both delete and wait.
  EXPECT_EQ(result, kernelErrorWaitDelete);
  EXPECT_EQ(sceKernelDeleteSema(sema), kernelErrorUnknownSemaphore);
  EXPECT_EQ(sceKernelWaitSema(sema, 1, nullptr), kernelErrorUnknownSemaphore);
}

TEST(kernel, a_semaphore_counts_signals_and_a_wait_can_time_out) {
  // Count 1, maximum 2: waiting 1 leaves 0, so the timed wait fails; signalling 2 gives 2, one
  // more would make 3, above the maximum, and waiting 2 brings it back to 0.
  const SceUID sema = sceKernelCreateSema("count", 0, 1, 2, nullptr);
  EXPECT_EQ(sceKernelWaitSema(sema, 1, nullptr), 0);
  SceUInt timeout = 20000;
  EXPECT_EQ(sceKernelWaitSema(sema, 1, &timeout), kernelErrorWaitTimeout);
  EXPECT_EQ(sceKernelSignalSema(sema, 2), 0);
  EXPECT_EQ(sceKernelSignalSema(sema, 1), kernelErrorIllegalArgument) << "above the maximum";
  EXPECT_EQ(sceKernelWaitSema(sema, 2, &timeout), 0);
  // An initial count of 2 above a maximum of 1 is refused.
  EXPECT_LT(sceKernelCreateSema("bad", 0, 2, 1, nullptr), 0);
  sceKernelDeleteSema(sema);
}

TEST(kernel, free_memory_is_a_positive_figure_in_bytes) {
  const int freeBytes = sceKernelTotalFreeMemSize();
  EXPECT_GT(freeBytes, 1 << 20);
  EXPECT_LE(freeBytes, INT_MAX);
}

TEST(kernel, a_delay_sleeps_at_least_the_given_microseconds) {
  const auto start = std::chrono::steady_clock::now();
  // 30000 µs is the 30 ms checked below.
  sceKernelDelayThreadCB(30000);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

#if !defined(__SANITIZE_ADDRESS__)
namespace {
// The end of the mapping of /proc/self/maps that holds address (0 when none does).
uintptr_t mappingEnd(uintptr_t address) {
  // Each line starts with a hexadecimal start-end range; fscanf reads it and fgets drops the rest
  // of the line, and the end of the range holding address is kept.
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return 0;
  uintptr_t found = 0;
  unsigned long from = 0, to = 0;
  char rest[512];
  while (std::fscanf(maps, "%lx-%lx", &from, &to) == 2) {
    if (address >= from && address < to) found = to;
    if (std::fgets(rest, sizeof rest, maps) == nullptr) break;
  }
  std::fclose(maps);
  return found;
}

// How often the heap grew while a megabyte of small blocks was allocated, as a history fills. The
// mapping's end is read often enough to see every growth of a page.
int heapGrowthsFillingAMegabyte() {
  int growths = 0;
  std::vector<void*> blocks;
  uintptr_t end = 0;
  // 10000 blocks of 100 bytes make about a megabyte; sampling every 16th block, 1600 requested
  // bytes apart, stays under a 4096-byte page, so each growth is seen.
  for (int i = 0; i < 10000; ++i) {
    blocks.push_back(std::malloc(100));
    if (i % 16 != 0) continue;
    const uintptr_t now = mappingEnd(reinterpret_cast<uintptr_t>(blocks.back()));
    // The first sample only sets end; later changes of the mapping's end count as growths.
    if (now != end && end != 0) ++growths;
    end = now;
  }
  for (void* block : blocks) std::free(block);
  return growths;
}

// -1 means the filling thread has not reported yet.
std::atomic<int> growthsInThread{-1};
int fillingEntry(SceSize, void*) {
  growthsInThread = heapGrowthsFillingAMegabyte();
  return sceKernelExitDeleteThread(0);
}
}  // namespace
#endif

TEST(kernel, a_kernel_threads_heap_grows_by_whole_steps_not_page_by_page) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator takes no heap settings";
#else
  // In a process of its own: which heap a thread gets depends on the threads before it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child sets the heap limits, runs the filler on a kernel thread, waits up to 2500 × 2 ms
  // for its count, prints it for the "growths: " match and exits 0 only for 0 to 32 growths, 2 if
  // the thread could not start.
  EXPECT_EXIT(
      {
        platform::setHeapLimits();
        const SceUID id = sceKernelCreateThread("filler", fillingEntry, 32, 0x40000, 0, nullptr);
        if (id <= 0 || sceKernelStartThread(id, 0, nullptr) != 0) std::_Exit(2);
        for (int i = 0; i < 2500 && growthsInThread < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::fprintf(stderr, "growths: %d\n", growthsInThread.load());
        // Page by page it would be about 250 growths.
        std::_Exit(growthsInThread >= 0 && growthsInThread <= 32 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "growths: ");
#endif
}

namespace {
std::vector<int> handlerOrder;
void firstHandler() { handlerOrder.push_back(1); }
void secondHandler() { handlerOrder.push_back(2); }
}  // namespace

TEST(kernel, module_exit_handlers_run_once_last_registered_first_when_asked) {
  handlerOrder.clear();
  // Registered as 1 then 2; nothing runs until runModuleExitHandlers is called.
  platform::registerModuleExitHandler(firstHandler);
  platform::registerModuleExitHandler(secondHandler);
  EXPECT_TRUE(handlerOrder.empty());
  platform::runModuleExitHandlers();
  EXPECT_EQ(handlerOrder, (std::vector<int>{2, 1}));
  // A second run adds nothing, so the list keeps its two entries.
  platform::runModuleExitHandlers();
  EXPECT_EQ(handlerOrder.size(), 2u) << "handlers are forgotten once run";
}
