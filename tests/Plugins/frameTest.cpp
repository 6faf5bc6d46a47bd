// The plug-in frame driven by a test standing in for the host: log lines, threads, start and stop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "Plugins/Common/applicationGuard.h"
#include "Plugins/Common/hostImports.h"
#include "Plugins/Common/moduleEntries.h"
#include "platform/kernel.h"

using testing::ElementsAre;
using testing::MatchesRegex;

namespace {

// The host's side: what the module logged and told it.
struct fakeHost {
  // Guards log, which module threads append to while the test reads it. appCalls is not guarded.
  std::mutex lock;
  std::vector<std::string> log;
  std::string version = "0.38.11";
  std::vector<std::string> appCalls;
};
// One global host, because the imports are plain function pointers with no context to carry it.
fakeHost host;

// Formats into 1024 bytes, so a longer message is cut. Stored as "file:line level text", the form
// the expected lines below are written in.
void fakeLog(const char* file, int line, int level, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::lock_guard<std::mutex> guard(host.lock);
  host.log.push_back(std::string(file) + ":" + std::to_string(line) + " " + std::to_string(level) + " " + text);
}
const char* fakeVersion() { return host.version.c_str(); }
void fakeStarted(int value) { host.appCalls.push_back("started " + std::to_string(value)); }
void fakeFinished(int value) { host.appCalls.push_back("finished " + std::to_string(value)); }

// Call before module_start. The log and calls are emptied so each run is checked alone. Each
// import slot is filled by its nid, and any nid not handled here gets nullptr.
void bindFakeHost(const std::string& version) {
  host.log.clear();
  host.appCalls.clear();
  host.version = version;
  const platform::moduleImportLibrary& imports = sondrakeExportsImport;
  for (int i = 0; i < imports.functionCount; ++i) {
    switch (imports.nids[i]) {
      case nidHostLog: imports.slots[i] = reinterpret_cast<void*>(fakeLog); break;
      case nidHostVersion: imports.slots[i] = reinterpret_cast<void*>(fakeVersion); break;
      case nidHostAppStarted: imports.slots[i] = reinterpret_cast<void*>(fakeStarted); break;
      case nidHostAppFinished: imports.slots[i] = reinterpret_cast<void*>(fakeFinished); break;
      default: imports.slots[i] = nullptr;
    }
  }
}

// A copy taken under the lock, so the caller can inspect it while threads keep logging.
std::vector<std::string> loggedLines() {
  std::lock_guard<std::mutex> guard(host.lock);
  return host.log;
}

// module_start, then module_stop once pluginMain blocks; returns when "user_main" has ended.
void startAndStopModule() {
  // sizeof counts the closing NUL, so the length passed includes it.
  char arguments[] = "APP_wembo/APP_wembo.so";
  ASSERT_EQ(module_start(sizeof arguments, arguments), 0);
  // Polls for at most 500 × 2 ms = 1 s until currentExitSemaphore() is no longer negative, before
  // stopping the module.
  for (int i = 0; i < 500 && currentExitSemaphore() < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(module_stop(0, nullptr), 0);
  // Fails the test when the module's threads have not all ended within the 2000 limit.
  ASSERT_TRUE(platform::waitForKernelThreads(0, 2000)) << "\"user_main\" was released";
}

// A regex: dots and parentheses are escaped, and the memory figures differ from run to run, so
// they match any digits.
const char* const memoryLine =
    "\\.\\./\\.\\./Plugins/Common:21 50 main\\('\"APP_wembo\"'\\): Available memory: [0-9]+bytes \\([0-9]+KB or [0-9]+MB\\)";
const char* const compiledLine =
    "../../Plugins/Common:22 50 main: Plugin '\"APP_wembo\"' Compiled against version Sondrake Version 0.38.11";
const char* const unblockedLine = "../../Plugins/Common:34 50 main('\"APP_wembo\"'): Unblocked; exiting.";

}  // namespace

TEST(pluginFrame, a_matching_host_version_logs_the_two_information_lines_then_unblocked_at_stop) {
  bindFakeHost("0.38.11");
  startAndStopModule();
  EXPECT_THAT(loggedLines(), ElementsAre(MatchesRegex(memoryLine), compiledLine, unblockedLine));
}

// "0.38.11 " has a trailing space, so only an exact match counts; a prefix or trimmed match is not
// enough. The empty version is warned about as well.
TEST(pluginFrame, any_other_host_version_adds_the_warning_with_both_versions_in_order) {
  for (const std::string version : {"0.38.11 ", "0.39.0", ""}) {
    SCOPED_TRACE("host version '" + version + "'");
    bindFakeHost(version);
    startAndStopModule();
    // The warning comes at level 100, between the compiled line and the unblocked line.
    EXPECT_THAT(loggedLines(),
                ElementsAre(MatchesRegex(memoryLine), compiledLine,
                            "../../Plugins/Common:27 100 **WARNING**: Plugin '\"APP_wembo\"' compiled against Sondrake "
                            "Version '0.38.11', but this is Sondrake Version '" + version + "'",
                            unblockedLine));
  }
}

namespace {
// Each call records how many lines were logged by then: 3 means the handler ran after all three
// lines.
std::vector<int> exitHandlerCalls;
void recordExit() { exitHandlerCalls.push_back(static_cast<int>(loggedLines().size())); }
}  // namespace

TEST(pluginFrame, module_stop_before_the_application_releases_user_main_and_runs_the_exit_handlers_after_it) {
  bindFakeHost("0.38.11");
  exitHandlerCalls.clear();
  platform::registerModuleExitHandler(recordExit);
  startAndStopModule();
  EXPECT_EQ(exitHandlerCalls, std::vector<int>{3}) << "once, after the unblocked line";
  EXPECT_TRUE(host.appCalls.empty()) << "the application never started";
}

namespace {

// ran is atomic because a kernel thread sets it while the test polls it.
struct threadSeen {
  std::atomic<bool> ran{false};
  SceKernelThreadInfo info{};
  void* argument = nullptr;
};

int recordThread(void* argument) {
  auto* seen = static_cast<threadSeen*>(argument);
  // The thread reads its own status from inside, so the name, attribute, stack and priority are
  // what it really got.
  sceKernelReferThreadStatus(sceKernelGetThreadId(), &seen->info);
  seen->ran = true;
  return 0;
}

threadSeen applicationSeen;
int recordArgument(void* argument) {
  applicationSeen.argument = argument;
  return recordThread(&applicationSeen);
}

// Waits at most 500 × 2 ms = 1 s.
bool waitFor(const threadSeen& seen) {
  for (int i = 0; i < 500 && !seen.ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return seen.ran;
}

}  // namespace

TEST(pluginFrame, threads_are_named_pthread1_then_pthread2_and_default_to_user_mode_128k_and_the_callers_priority) {
  // Resets the counter so that names start again at pthread1.
  resetThreadCounter();
  threadSeen first, second;
  EXPECT_EQ(startThread(nullptr, recordThread, &first), 0);
  EXPECT_EQ(startThread(nullptr, recordThread, &second), 0);
  ASSERT_TRUE(waitFor(first) && waitFor(second));
  EXPECT_STREQ(first.info.name, "pthread1");
  EXPECT_STREQ(second.info.name, "pthread2");
  EXPECT_EQ(first.info.attr, 0x80000000u);
  // 0x20000 bytes is 128 KiB.
  EXPECT_EQ(first.info.stackSize, 0x20000);
  EXPECT_EQ(first.info.initPriority, sceKernelGetThreadCurrentPriority());
  EXPECT_TRUE(platform::waitForKernelThreads(0, 2000));
}

TEST(pluginFrame, kind_10_starts_a_thread_with_attribute_0_and_every_other_kind_in_user_mode) {
  const struct {
    int kind;
    SceUInt attr;
  } cases[] = {{10, 0}, {20, 0x80000000u}, {0, 0x80000000u}, {11, 0x80000000u}};
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    threadAttributes attributes;
    attributes.kind = c.kind;
    attributes.setPriority(threadPriority{50});
    threadSeen seen;
    startThread(&attributes, recordThread, &seen);
    ASSERT_TRUE(waitFor(seen));
    EXPECT_EQ(seen.info.attr, c.attr);
    EXPECT_EQ(seen.info.initPriority, 50);
  }
  EXPECT_TRUE(platform::waitForKernelThreads(0, 2000));
}

TEST(pluginFrame, a_failed_thread_creation_starts_nothing_and_still_returns_0) {
  threadAttributes attributes;
  // The argument may be null because recordThread never runs when creation fails.
  attributes.setPriority(threadPriority{0});  // no such priority: creation fails
  const int before = platform::runningKernelThreads();
  EXPECT_EQ(startThread(&attributes, recordThread, nullptr), 0);
  EXPECT_EQ(platform::runningKernelThreads(), before);
}

TEST(pluginFrame, starting_the_application_logs_memory_and_runs_it_on_pthread1_at_priority_45) {
  bindFakeHost("0.38.11");
  resetThreadCounter();
  EXPECT_EQ(startApplication(recordArgument), 0);
  ASSERT_TRUE(waitFor(applicationSeen));
  EXPECT_THAT(loggedLines(), ElementsAre(MatchesRegex(
                                 "main:366 50 ModuleStartApp\\(\\): Available memory: [0-9]+bytes \\([0-9]+KB or [0-9]+MB\\)")));
  EXPECT_STREQ(applicationSeen.info.name, "pthread1");
  // Priority 45 is set by startApplication itself, not by the caller's priority.
  EXPECT_EQ(applicationSeen.info.initPriority, 45);
  EXPECT_EQ(applicationSeen.info.attr, 0x80000000u);
  EXPECT_EQ(applicationSeen.info.stackSize, 0x20000);
  EXPECT_EQ(applicationSeen.argument, nullptr);
  EXPECT_TRUE(platform::waitForKernelThreads(0, 2000));
  EXPECT_EQ(secondApplicationEntry(), 0);
}

namespace {
// Applications that run out of memory at different points (operator new throws std::bad_alloc
// when an allocation fails), or not at all.
int finishesNormally(const hostServices& services) {
  services.appStarted(2);
  services.appFinished(2);
  return 0;
}
int runsOutWhileRunning(const hostServices& services) {
  services.appStarted(2);
  // The 100 strings of 1000 bytes are freed as the exception unwinds, before the guard sees it.
  const std::vector<std::string> held(100, std::string(1000, 'x'));  // given back as the stack unwinds
  throw std::bad_alloc();
}
int runsOutAfterFinishing(const hostServices& services) {
  services.appStarted(2);
  services.appFinished(2);
  throw std::bad_alloc();
}
}  // namespace

TEST(pluginFrame, an_application_out_of_memory_ends_with_the_host_told_it_finished_once_and_the_process_goes_on) {
  struct row {
    const char* what;
    applicationFunction application;
    int result;
    std::vector<std::string> calls;
    bool logged;
  };
  // Only "finished 2" once is expected in both out-of-memory rows: where the application never
  // told the host, the guard tells it; where it already did, the guard adds nothing.
  const row rows[] = {
      {"a normal run passes through", finishesNormally, 0, {"started 2", "finished 2"}, false},
      {"out of memory while running", runsOutWhileRunning, applicationOutOfMemory, {"started 2", "finished 2"}, true},
      {"out of memory after it told the finish", runsOutAfterFinishing, applicationOutOfMemory,
       {"started 2", "finished 2"}, true},
  };
  for (const row& r : rows) {
    bindFakeHost("0.38.11");
    // The services are built straight from the fakes, with no import slots involved; bindFakeHost
    // here only resets the log and calls.
    EXPECT_EQ(runGuarded(r.application, hostServices{fakeStarted, fakeFinished}), r.result) << r.what;
    EXPECT_EQ(host.appCalls, r.calls) << r.what;
    if (r.logged) {
      EXPECT_THAT(loggedLines(), ElementsAre("main:380 100 the application ran out of memory and ends; the host goes on"))
          << r.what;
    } else {
      EXPECT_TRUE(loggedLines().empty()) << r.what;
    }
  }
}
