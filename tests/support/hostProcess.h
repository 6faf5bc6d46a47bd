// Runs a program (the desktop host, say) as a child process and collects its exit and its output.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct processResult {
  int exitCode = -1;     // -1 when it did not exit normally
  bool timedOut = false;  // killed after the time-out
  std::string out;
  std::string err;
  // From the SIGTERM to the end of the process (its output closed), when one was sent.
  int exitAfterTerminateMs = -1;
  // From the SIGTERM to each line of err as it arrived (negative: before it), when one was sent.
  std::vector<int> errLineAfterTerminateMs;
  // What the run cost: from the start to the end of the process, its CPU time (user and system)
  // and its peak resident memory, as the kernel counted them for it.
  long long wallMs = -1;
  long long cpuMs = -1;
  long long peakRssKb = -1;
};

// Runs program with arguments in folder, with extra environment entries ("NAME=value") added to
// this process's (replacing an inherited entry of the same name); sends it SIGTERM after
// terminateAfterMs (when above 0), or as soon as terminateWhen (asked every few milliseconds) says
// so, and kills it after timeoutMs.
processResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder, const std::vector<std::string>& environment, int timeoutMs,
                         int terminateAfterMs = 0, const std::function<bool()>& terminateWhen = nullptr);

// A run folder of its own for the desktop host (made once per test program): its APP_wembo links
// to everything in the built plug-in folder except the login file, and holds a login file that names
// a loopback address where no gateway listens, so that a run never reaches beyond this machine.
std::string loopbackRunFolder();

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);
