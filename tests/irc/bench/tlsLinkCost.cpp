// What TLS adds to the link: connects to a scripted gateway on loopback, plain and through a TLS
// front (stunnel, demo/tlsFront.sh) whose certificate is verified against Debian's whole root
// bundle plus the front's authority, n times each (argument; default 20), and prints the time from
// the start to the joined channel, the handshake's time and the client's CPU time in it, and the
// heap the client holds once joined and at its peak on the way (mallinfo2, sampled at every poll).
// Not a test: the figures depend on the machine.
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "irc/ircClient.h"
#include "tests/irc/bench/quietListener.h"
#include "tests/support/scriptedIrcServer.h"
#include "tests/support/tlsFront.h"

namespace {

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct linkCost {
  double joinedMs = 0;
  double cpuMs = 0;
  uint32_t handshakeMs = 0;
  long heapJoined = 0;
  long heapPeak = 0;
  bool joined = false;
};

linkCost connectOnce(uint16_t port, const tlsSettings& settings) {
  quietListener listener;
  const long before = static_cast<long>(mallinfo2().uordblks);
  linkCost cost;
  const auto started = std::chrono::steady_clock::now();
  const double cpuStarted = threadCpuMs();
  {
    ircClient client("127.0.0.1", port, "&bitlbee", "me", &listener, settings);
    client.start();
    const auto end = started + std::chrono::seconds(10);
    while (client.isOpen() && !client.joined() && std::chrono::steady_clock::now() < end) {
      client.poll();
      cost.heapPeak = std::max(cost.heapPeak, static_cast<long>(mallinfo2().uordblks) - before);
      if (!client.joined()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    cost.cpuMs = threadCpuMs() - cpuStarted;
    cost.joinedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    cost.joined = client.joined();
    cost.handshakeMs = client.handshakeMs();
    cost.heapJoined = static_cast<long>(mallinfo2().uordblks) - before;
    client.quit();
  }
  return cost;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void report(const char* what, const std::vector<linkCost>& runs) {
  std::vector<double> joined, cpu, handshake, heapJoined, heapPeak;
  for (const linkCost& run : runs) {
    joined.push_back(run.joinedMs);
    cpu.push_back(run.cpuMs);
    handshake.push_back(run.handshakeMs);
    heapJoined.push_back(static_cast<double>(run.heapJoined));
    heapPeak.push_back(static_cast<double>(run.heapPeak));
  }
  std::printf("%-6s runs %zu: start to joined %.1f ms (median), client CPU %.1f ms, handshake %.0f ms, "
              "heap joined %.0f bytes, heap peak %.0f bytes\n",
              what, runs.size(), median(joined), median(cpu), median(handshake), median(heapJoined), median(heapPeak));
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20;
  if (!tlsFront::available()) {
    std::printf("stunnel4 or openssl is missing (scripts/setup.sh)\n");
    return 1;
  }
  scriptedIrcServer server;
  server.actAsGateway("me");
  const std::string folder = "/tmp/wembo-bench-tls-" + std::to_string(getpid());
  tlsFront front(folder, server.port());
  if (!front.listening()) {
    std::printf("the TLS front did not start:\n%s\n", front.log().c_str());
    return 1;
  }
  const tlsSettings plain{};
  const tlsSettings tls{linkSecurity::tls, {"/etc/ssl/certs/ca-certificates.crt", front.rootsFile()}, ""};
  std::vector<linkCost> plainRuns, tlsRuns;
  for (long i = 0; i < count; ++i) {
    plainRuns.push_back(connectOnce(server.port(), plain));
    tlsRuns.push_back(connectOnce(front.port(), tls));
    if (!plainRuns.back().joined || !tlsRuns.back().joined) {
      std::printf("run %ld did not join (plain %d, TLS %d)\n", i, plainRuns.back().joined, tlsRuns.back().joined);
      return 1;
    }
  }
  report("plain", plainRuns);
  report("TLS", tlsRuns);
  std::printf("TLS adds, joined: %ld bytes of heap; at the peak of the handshake: %ld bytes\n",
              tlsRuns.back().heapJoined - plainRuns.back().heapJoined, tlsRuns.back().heapPeak - plainRuns.back().heapPeak);
  std::string removal = "rm -rf " + folder;
  return std::system(removal.c_str()) == 0 ? 0 : 1;
}
