// Starting and stopping a test TLS front.
#include "tests/support/tlsFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// A port nobody listens on now (the kernel's choice for a bound socket, given back at once).
uint16_t freePort() {
  // Binds loopback with port 0 so the kernel picks one, reads it back with getsockname and closes
  // the socket; returns 0 when bind or getsockname fails.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  uint16_t port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0) {
    port = ntohs(at.sin_port);
  }
  close(fd);
  return port;
}

bool accepts(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  close(fd);
  return ok;
}

}  // namespace

// Both programs must be executable at these fixed paths.
bool tlsFront::available() { return access("/usr/bin/stunnel4", X_OK) == 0 && access("/usr/bin/openssl", X_OK) == 0; }

tlsFront::tlsFront(const std::string& folder, uint16_t plainPort, const std::string& kind, const std::string& name,
                   uint16_t port)
    : folder(folder) {
  std::filesystem::create_directories(folder);
  acceptPort = port != 0 ? port : freePort();
  // Everything the child needs, the argument pointers and the log path, is built before fork, so
  // the child only opens, duplicates and executes.
  std::vector<std::string> arguments{"/bin/bash", std::string(WEMBO_SOURCE_DIR) + "/demo/tlsFront.sh", "--folder",
                                     folder, "--address", "127.0.0.1", "--accept", std::to_string(acceptPort),
                                     "--connect", std::to_string(plainPort), "--kind", kind};
  if (!name.empty()) {
    arguments.push_back("--name");
    arguments.push_back(name);
  }
  std::vector<char*> argv;
  // The pointers point into the strings of arguments, which must live until execv.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::string logPath = folder + "/front.log";
  const pid_t parent = getpid();
  pid = fork();
  if (pid == 0) {
    // The front dies with the test program, even when that is killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, getppid no longer gives the pid recorded before
    // fork, and the child exits at once.
    if (getppid() != parent) _exit(127);
    const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    // execv returns only on failure; the child then exits with 127.
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Polls every 10 ms for up to 10 s: a listening port sets up; a child that already exited is
  // reaped and pid set to -1 so the destructor skips it; on timeout up stays false but the
  // destructor still stops the child.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (accepts(acceptPort)) {
      up = true;
      return;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

tlsFront::~tlsFront() {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // SIGTERM first, then after 3 s SIGKILL and a blocking wait; either way the child is reaped.
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string tlsFront::log() const {
  // Gives an empty text when the log file does not exist.
  std::ifstream in(folder + "/front.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
