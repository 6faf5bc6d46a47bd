// Starting and stopping the Xvfb server of a window test.
#include "tests/host/virtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {
// How long the constructor waits for the server to report its display number.
constexpr int startLimitMs = 10000;
}

virtualDisplay::virtualDisplay() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    failureText = "no pipe";
    return;
  }
  server = fork();
  // Child side: closes the read end, sends the server's output to /dev/null and execs Xvfb with
  // the pipe's write end as -displayfd. Exit code 127 is used if the exec fails.
  if (server == 0) {
    // The server writes the display number it chose to the pipe once it accepts connections.
    const std::string fd = std::to_string(pipeEnds[1]);
    close(pipeEnds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    execl(serverPath, serverPath, "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent closes its own write end so that read returns end-of-file if the server exits
  // without writing, which ends the loop early.
  close(pipeEnds[1]);
  std::string number;
  pollfd readable{pipeEnds[0], POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(startLimitMs);
  while (std::chrono::steady_clock::now() < end && (number.empty() || number.back() != '\n')) {
    // The 100 ms poll timeout lets the loop recheck the deadline while the server is silent.
    if (poll(&readable, 1, 100) <= 0) continue;
    char c = 0;
    if (read(pipeEnds[0], &c, 1) != 1) break;
    number += c;
  }
  close(pipeEnds[0]);
  // At least one digit and the closing newline are needed; otherwise failureText is set and
  // displayName stays empty.
  if (number.size() < 2 || number.back() != '\n') {
    failureText = std::string(serverPath) + " did not report a display within the time limit";
    return;
  }
  number.pop_back();
  displayName = ":" + number;
}

virtualDisplay::~virtualDisplay() {
  // server stays -1 when the pipe failed, and is -1 when fork failed, so there is nothing to stop.
  if (server <= 0) return;
  kill(server, SIGTERM);
  // Waits up to 100 times 50 ms, about 5 s, for SIGTERM to work, then kills the server and reaps
  // it so no zombie process is left.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(server, nullptr, WNOHANG) == server) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
}
