// Child processes for tests: fork, exec, both output pipes read until the child ends or time runs out.
#include "tests/support/hostProcess.h"

#include "tests/support/loopbackAddress.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace {

// Returns pointers into texts plus the null end that execve needs. They stay valid only while
// texts lives and isn't resized.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

processResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder, const std::vector<std::string>& environment, int timeoutMs,
                         int terminateAfterMs, const std::function<bool()>& terminateWhen) {
  processResult result;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp;
  // An entry given here replaces the inherited one of that name (the first of two would win).
  auto givenHere = [&environment](const std::string& entry) {
    // The name keeps its '=': for "PATH=/x" it is "PATH=", so a given "PATHX=1" doesn't replace
    // it. An inherited entry without '=' yields an empty name, which any given entry matches.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    return std::any_of(environment.begin(), environment.end(),
                       [&name](const std::string& given) { return given.rfind(name, 0) == 0; });
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!givenHere(*entry)) envp.emplace_back(*entry);
  }
  envp.insert(envp.end(), environment.begin(), environment.end());
  std::vector<char*> argvPointers = pointersTo(argv);
  std::vector<char*> envpPointers = pointersTo(envp);

  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0) return result;
  if (pipe(errPipe) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }
  const pid_t child = fork();
  // In the child, stdout and stderr become the pipes' write ends. A failed chdir exits with 126
  // and a failed execve with 127, and these show up as exitCode.
  if (child == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    // Nothing else of the test program's (pipes and sockets of runs on other threads) stays open in it.
    close_range(3, ~0U, 0);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execve(program.c_str(), argvPointers.data(), envpPointers.data());
    _exit(127);
  }
  // The parent must close its copies of the write ends; otherwise the pipes never report end of
  // file and the loop runs until the deadline.
  close(outPipe[1]);
  close(errPipe[1]);
  if (child < 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return result;
  }
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::milliseconds(timeoutMs);
  const auto terminateAt = start + std::chrono::milliseconds(terminateAfterMs);
  // With neither a delay nor a condition nothing can trigger SIGTERM, so it is marked as done;
  // terminatedAt stays empty, so no terminate timings are recorded.
  bool terminated = terminateAfterMs <= 0 && !terminateWhen;
  std::chrono::steady_clock::time_point terminatedAt{};
  std::vector<std::chrono::steady_clock::time_point> errLineTimes;
  // The condition is asked this often while the output is quiet.
  constexpr int askEveryMs = 5;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    const auto now = std::chrono::steady_clock::now();
    if (!terminated && ((terminateAfterMs > 0 && now >= terminateAt) || (terminateWhen && terminateWhen()))) {
      kill(child, SIGTERM);
      terminated = true;
      terminatedAt = std::chrono::steady_clock::now();
    }
    // Each poll ends by the deadline, by the SIGTERM time while that is pending, and within
    // askEveryMs while the condition is still asked. For example, timeoutMs 5000 with a condition
    // polls for at most 5 ms at a time until the condition holds.
    auto until = terminated || terminateAfterMs <= 0 ? deadline : std::min(deadline, terminateAt);
    if (!terminated && terminateWhen) until = std::min(until, now + std::chrono::milliseconds(askEveryMs));
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    if (now >= deadline) {
      result.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    // The wait is at least 1 ms, so a zero remainder can't spin. A failed poll, such as one
    // interrupted by a signal, goes round again.
    if (poll(fds, 2, static_cast<int>(std::max<long long>(left.count(), 1))) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
        if (i == 1) {
          // Each stderr newline is stamped when this process reads it, not when the child wrote
          // it.
          for (ssize_t c = 0; c < got; ++c) {
            if (buffer[c] == '\n') errLineTimes.push_back(std::chrono::steady_clock::now());
          }
        }
      } else {
        // End of file or a read error closes that pipe; the loop ends once both are closed.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  // Only a run that got SIGTERM and ended before the deadline gets these timings. Lines read
  // before the SIGTERM get negative values.
  if (terminatedAt != std::chrono::steady_clock::time_point{} && !result.timedOut) {
    auto since = [&](std::chrono::steady_clock::time_point at) {
      return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(at - terminatedAt).count());
    };
    result.exitAfterTerminateMs = since(std::chrono::steady_clock::now());
    for (const auto& at : errLineTimes) result.errLineAfterTerminateMs.push_back(since(at));
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  rusage usage{};
  // Blocks until the child has ended, reaps it and reads its resource usage; on Linux ru_maxrss is
  // in kilobytes. A child ended by a signal leaves exitCode at -1.
  wait4(child, &status, 0, &usage);
  result.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  auto msOf = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000 + t.tv_usec / 1000; };
  result.cpuMs = msOf(usage.ru_utime) + msOf(usage.ru_stime);
  result.peakRssKb = usage.ru_maxrss;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

namespace {

// Removed again when the test program ends.
struct temporaryRunFolder {
  std::filesystem::path run;
  temporaryRunFolder() {
    // The name carries this process's id, so test programs don't share a folder. A leftover folder
    // of the same name is wiped first.
    run = std::filesystem::temp_directory_path() / ("wembo-run-" + std::to_string(getpid()));
    const std::filesystem::path plugin = run / "APP_wembo";
    std::error_code ignored;
    std::filesystem::remove_all(run, ignored);
    std::filesystem::create_directories(plugin, ignored);
    // Every entry of the built plug-in folder is linked except bitlbee.cfg, which is written fresh
    // below. Errors are ignored throughout.
    for (const auto& entry : std::filesystem::directory_iterator(WEMBO_PLUGIN_DIR, ignored)) {
      if (entry.path().filename() == "bitlbee.cfg") continue;
      std::filesystem::create_symlink(entry.path(), plugin / entry.path().filename(), ignored);
    }
    // The address from ownLoopbackAddress stays leased to this process for its whole life.
    std::ofstream(plugin / "bitlbee.cfg") << ownLoopbackAddress() << "\nwembotest\nsecret\n";
  }
  ~temporaryRunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(run, ignored);
  }
};

}  // namespace

std::string loopbackRunFolder() {
  // Because the folder is a function-local static, it is made on the first call and removed when
  // the program exits.
  static const temporaryRunFolder folder;
  return folder.run.string();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final newline adds no empty last line, but a blank line in the middle does: "a\n\nb\n" gives
  // "a", "" and "b". Empty text gives no lines.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
