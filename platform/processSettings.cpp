// The desktop process's own settings, made by its main.
#include "platform/processSettings.h"

#include <malloc.h>
#include <signal.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace platform {
namespace {

char outputBuffer[64 * 1024];

// The signals of a crash, and what was set for them before.
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousActions[std::size(crashSignals)];

void flushOnCrash(int number, siginfo_t* info, void*) {
  // Without waiting: the thread that crashed may hold the stream's lock.
  if (ftrylockfile(stdout) == 0) {
    std::fflush(stdout);
    funlockfile(stdout);
  }
  for (size_t i = 0; i < std::size(crashSignals); ++i) {
    if (crashSignals[i] == number) sigaction(number, &previousActions[i], nullptr);
  }
  // A fault happens again when the instruction is retried, now with the earlier handling; a signal
  // that was sent is sent again.
  if (info == nullptr || info->si_code <= 0) std::raise(number);
}

// The signals whose handling a module must not touch: the crash signals and the host's quit signals.
constexpr int watchedSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGTERM, SIGPIPE};

}  // namespace

void setUpDesktopProcess() {
  bufferStandardOutput();
  flushStandardOutputOnCrash();
  setHeapLimits();
}

void bufferStandardOutput() {
  if (isatty(STDOUT_FILENO) == 0) {
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  } else {
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  }
}

void flushStandardOutputOnCrash() {
  std::atexit([] { std::fflush(stdout); });
  struct sigaction action {};
  action.sa_sigaction = flushOnCrash;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(crashSignals); ++i) sigaction(crashSignals[i], &action, &previousActions[i]);
}

void setHeapLimits() {
  constexpr int ownPagesFrom = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, ownPagesFrom);
  mallopt(M_TRIM_THRESHOLD, ownPagesFrom);
  mallopt(M_ARENA_MAX, 1);
}

processSettings processSettings::now() {
  processSettings settings;
  settings.lineBuffered = __flbf(stdout) != 0;
  settings.outputBufferBytes = __fbufsize(stdout);
  for (int number : watchedSignals) {
    struct sigaction current {};
    sigaction(number, nullptr, &current);
    const bool withInfo = (current.sa_flags & SA_SIGINFO) != 0;
    void* handler = withInfo ? reinterpret_cast<void*>(current.sa_sigaction) : reinterpret_cast<void*>(current.sa_handler);
    settings.handlers.emplace_back(handler, current.sa_flags);
  }
  return settings;
}

std::vector<std::string> settingsChanged(const processSettings& before, const processSettings& after) {
  std::vector<std::string> changes;
  if (before.lineBuffered != after.lineBuffered) changes.push_back("the line buffering of standard output");
  if (before.outputBufferBytes != 0 && before.outputBufferBytes != after.outputBufferBytes) {
    changes.push_back("the buffer of standard output");
  }
  for (size_t i = 0; i < std::size(watchedSignals) && i < before.handlers.size() && i < after.handlers.size(); ++i) {
    if (before.handlers[i] != after.handlers[i]) {
      changes.push_back("the handler of signal " + std::to_string(watchedSignals[i]));
    }
  }
  return changes;
}

}  // namespace platform
